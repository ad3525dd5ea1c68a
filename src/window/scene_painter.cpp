/*
 * Paints the windowless objects from the copy of the scene that the last sync stored, not from the
 * live board. The client area and the frames share one path: paintWindowless turns a reference
 * into its typed object, drops it when it is hidden or outside the exposed rectangle, and hands it
 * to the painting of its kind. A label's text comes ready laid out from SceneSync, so the sync has
 * to run before a repaint can show a new caption.
 */
#include "window/scene_painter.h"

#include "board/members.h"
#include "window/scene_art.h"
#include "window/scene_slots.h"
#include "window/scene_sync.h"

#include <QPainter>

ScenePainter::ScenePainter(const SceneSync& scene, const art::Pictures& pictures)
    : scene_(scene), pictures_(pictures) {}

void ScenePainter::paintClient(QPainter& painter, const QRect& exposed) const {
    // The background at its own pixel size from the top-left corner, neither stretched nor tiled.
    const QImage& background = pictures_.background();
    // A null picture gives an empty rectangle here, which contains no exposed area, so the plain
    // face colour fills everything.
    const QRect pictured(QPoint(), background.deviceIndependentSize().toSize());
    if (!pictured.contains(exposed)) {
        painter.fillRect(exposed, art::colour(colours::ButtonFace));
    }
    if (!background.isNull()) {
        // Picture and client area share their origin, so an area exposed at (40, 30) is copied
        // from (40, 30) of the picture.
        painter.drawImage(exposed.topLeft(), background, exposed & pictured);
    }
    // The design order is front first, so the back is painted first.
    for (auto it = design::WindowlessStack.rbegin(); it != design::WindowlessStack.rend(); ++it) {
        paintWindowless(painter, *it, exposed);
    }
}

void ScenePainter::paintInside(QPainter& painter, Ctl frame, const QRect& exposed) const {
    scene::forEachObject([&](const auto& entry) {
        if constexpr (design::IsWindowless<EntryElement<decltype(entry)>>) {
            if (design::containerOf(entry.control) == frame) {
                // Objects on a frame are painted in scene table order, not by the design's stack,
                // so where two overlap the later entry covers the earlier.
                for (std::size_t i = 0; i < scene::elementCount(entry.control); ++i) {
                    paintWindowless(painter, {entry.control, static_cast<std::uint8_t>(i)}, exposed);
                }
            }
        }
    });
}

void ScenePainter::paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const {
    scene::visitEntry(ref, [&]<std::size_t K>(std::integral_constant<std::size_t, K>, std::size_t i) {
        const auto& object = scene::element<K>(scene_.shown(), i);
        using T = std::remove_cvref_t<decltype(object)>;
        if constexpr (design::IsWindowless<T>) {
            if (!object.Visible) {
                return;
            }
            if constexpr (std::is_same_v<T, Label>) {
                const art::LabelArt& text = scene_.textOf(ref.control, i);
                // Tested by the box of the laid-out text, with the same margin the sync uses to
                // mark a changed label; if the two differed, old pixels could stay behind.
                if (art::repaintArea(text.textRect(object), art::LabelMargin).intersects(exposed)) {
                    text.paint(painter, object);
                }
            } else if (art::repaintArea(object).intersects(exposed)) {
                if constexpr (std::is_same_v<T, Shape>) {
                    if (object.Kind == ShapeKind::Oval) {
                        ovals_.paint(painter, object);
                    } else {
                        art::paintShape(painter, object);
                    }
                } else if constexpr (std::is_same_v<T, Line>) {
                    art::paintLine(painter, object);
                } else {
                    // A windowless kind without a branch of its own above ends up here and has to
                    // carry a picture.
                    art::paintImage(painter, object, pictures_.of(object.picture));
                }
            }
        }
    });
}
