/*
 * Proves that the hand-kept member lists match the real memory layout. The helpers record the
 * address, size and alignment of each listed member and replay the compiler's layout rule over
 * them, so a member that is missing, repeated or out of order shows up as an address that does not
 * fit. The first and third tests use this for the board and for each kind of object; the others
 * check that names, Ctl values and visits lead to the right member.
 */
#include "board/members.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One listed member: where it lies, and what is needed to work out where the next one must start.
struct Part {
    std::string name;
    std::uintptr_t at;
    std::size_t size;
    std::size_t align;
};

// Takes the value by reference because its address is what counts; a copy would give the place of
// a temporary.
template <class T> Part partOf(std::string name, const T& value) {
    return {std::move(name), reinterpret_cast<std::uintptr_t>(&value), sizeof(T), alignof(T)};
}

// The parts fill the whole object in the order given, with nothing between them but the
// padding that alignment forces: a member left out of the list leaves a gap the size of itself.
testing::AssertionResult fillInOrder(const void* object, std::size_t size, std::size_t align,
                                     const std::vector<Part>& parts) {
    std::uintptr_t end = reinterpret_cast<std::uintptr_t>(object);
    for (const Part& part : parts) {
        // Rounds end up to a multiple of the alignment: with end at 13 and an alignment of 4, (13
        // + 3) / 4 * 4 gives 16.
        const std::uintptr_t aligned = (end + part.align - 1) / part.align * part.align;
        if (part.at != aligned) {
            return testing::AssertionFailure() << part.name << " is not next after what comes before it";
        }
        end = part.at + part.size;
    }
    const std::size_t used = end - reinterpret_cast<std::uintptr_t>(object);
    // Tail padding is allowed too: 13 bytes used at an alignment of 8 round up to 16, which must
    // equal the object's size.
    if ((used + align - 1) / align * align != size) {
        return testing::AssertionFailure() << "room for a member after " << parts.back().name;
    }
    return testing::AssertionSuccess();
}

// Works only if tie() yields references into the value itself. The fold runs from left to right,
// so a part's name is its position from 0, and a failure names the first property out of place.
template <class T> testing::AssertionResult tiedInOrder(const T& value) {
    std::vector<Part> parts;
    std::apply(
        [&](const auto&... property) {
            (parts.push_back(partOf(std::to_string(parts.size()), property)), ...);
        },
        value.tie());
    return fillInOrder(&value, sizeof(T), alignof(T), parts);
}

} // namespace

// The lists name as many members as Form1Members has (board/members.h checks that at compile
// time); here they name them in declaration order, each once.
TEST(Members, ListEveryMemberOfTheBoardInDeclarationOrder) {
    FakePlatform platform;
    const Form1 form{platform};
    // Measures the Form1Members part alone, so that whatever Form1 adds to it does not count as a
    // gap.
    const Form1Members& members = form;
    std::vector<Part> parts;
    std::set<std::string_view> names;
    scene::forEachMember([&](const auto& entry) {
        parts.push_back(partOf(std::string(entry.name), form.*entry.member));
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    });
    EXPECT_TRUE(fillInOrder(&members, sizeof(Form1Members), alignof(Form1Members), parts));
}

TEST(Members, AnObjectsCtlNameAndMemberAgree) {
    FakePlatform platform;
    const Form1 form{platform};
    EXPECT_EQ(scene::nameOf(Ctl::Label3), "Label3");
    EXPECT_EQ(scene::nameOf(Ctl::Label4), "Label4");
    EXPECT_EQ(scene::nameOf(&Form1::Label3), "Label3");
    EXPECT_EQ(scene::nameOf(&Form1::Lives), "Lives");
    // A Ctl value doubles as the index into SceneObjects, so reordering one without the other
    // breaks this lookup.
    constexpr auto label3 = std::get<static_cast<std::size_t>(Ctl::Label3)>(scene::SceneObjects);
    EXPECT_EQ(&(form.*label3.member), &form.Label3);
}

TEST(Members, EveryKindTiesItsPropertiesInDeclarationOrder) {
    // The temporary lives until the whole expression ends, so the addresses taken inside stay
    // valid while they are compared.
    EXPECT_TRUE(tiedInOrder(Font{}));
    EXPECT_TRUE(tiedInOrder(Shape{}));
    EXPECT_TRUE(tiedInOrder(Line{}));
    EXPECT_TRUE(tiedInOrder(PictureBox{}));
    EXPECT_TRUE(tiedInOrder(PushButton{}));
    EXPECT_TRUE(tiedInOrder(Label{}));
    EXPECT_TRUE(tiedInOrder(OptionButton{}));
    EXPECT_TRUE(tiedInOrder(Frame{}));
    EXPECT_TRUE(tiedInOrder(Image{}));
    EXPECT_TRUE(tiedInOrder(Timer{}));
    EXPECT_TRUE(tiedInOrder(MenuItem{}));
}

TEST(Members, AVisitFindsTheNamedElementAndRefusesARefThatNamesNone) {
    FakePlatform platform;
    Form1 form{platform};
    // Returning a plain void pointer gives the visitor one result type for every kind of object.
    const auto address = [&](SceneRef ref) {
        return visitObject(
            ref, [](const auto& object) { return static_cast<const void*>(&object); }, form);
    };
    EXPECT_EQ(address({Ctl::Magics, 4}), &form.Magics[4]);
    EXPECT_EQ(address({Ctl::VB_Exit2}), &form.VB_Exit2);
    EXPECT_EQ(address({Ctl::GScreen}), &form.GScreen);
    // Three ways to name nothing: an index just past the last of five labels, index 1 on a single
    // object, and a control just past the last one.
    for (const SceneRef none : {SceneRef{Ctl::Magics, 5}, SceneRef{Ctl::Cmd_exitlb, 1},
                                SceneRef{static_cast<Ctl>(scene::ObjectCount)}}) {
        EXPECT_THROW(address(none), std::out_of_range) << int(none.control) << "(" << int(none.index) << ")";
    }
}
