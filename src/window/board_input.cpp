/*
 * Connects the panels' widgets to the game's member functions. Each callback holds the form by
 * reference and its own copy of the `around` pair, so the form must outlive the widgets.
 */
#include "window/board_input.h"

#include "board/clickables.h"
#include "window/board_widgets.h"
#include "window/scene_widgets.h"

void runHandler(Form1& form, void (Form1::*handler)()) {
    if (handler != nullptr) {
        std::invoke(handler, form); // not (form.*handler)(): GCC 12's vptr check reads a stale this
    }
}

void wireInput(const BoardWidgets& widgets, Form1& form, const AroundHandler& around) {
    const auto handler = [&form, around](void (Form1::*fn)()) -> std::function<void()> {
        // A null table entry becomes an empty function, not one that would run `around` with
        // nothing inside it.
        if (fn == nullptr) {
            return {};
        }
        return [&form, around, fn] { around([&] { runHandler(form, fn); }); };
    };
    for (const design::ClickTarget& target : design::ClickTargets) {
        // Null for a target with no widget or with one that is not a SceneButton; both are skipped
        // here.
        auto* button = qobject_cast<SceneButton*>(widgets.widgetOf({target.control}));
        if (button != nullptr && target.handlers) {
            button->setHandlers({handler(target.handlers->mouseDown), handler(target.handlers->mouseUp),
                                 handler(target.handlers->click)});
        }
    }
    for (std::uint8_t i = 0; i < scene::elementCount(Ctl::Options); ++i) {
        auto* option = qobject_cast<OptionWidget*>(widgets.widgetOf({Ctl::Options, i}));
        // The option's state is the scene's: a click only asks the game to choose it.
        QObject::connect(option, &QAbstractButton::clicked, option,
                         [&form, around, i] { around([&] { form.chooseOption(i); }); });
    }
}
