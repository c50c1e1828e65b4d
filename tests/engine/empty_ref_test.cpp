// Dereferencing an empty handle: one line naming the type and the field, an assertion in debug and
// sanitizer builds, and a fresh stand-in each time so that nothing written through one empty handle
// is read back through another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class Panels : public Component {
    COACHLINE_COMPONENT(Panels)
  public:
    Ref<GameObject> completepanel;
    LayoutList<GameObject> levels;
    int count = 0;

    // Lists the fields to the layout; the labels the tests expect are made of the type's name and
    // the field's name given here.
    static void describe(Layout<Panels>& l) {
        l.field(COACHLINE_FIELD(Panels, completepanel));
        l.field(COACHLINE_FIELD(Panels, levels));
        l.field(COACHLINE_FIELD(Panels, count));
    }
};

class EmptyRefTest : public EngineFixture {};

TEST_F(EmptyRefTest, ADescribedFieldNamesItsHandlesWhetherOrNotTheLayoutBindsThem) {
    auto& panels = make("ui").add<Panels>();
    EXPECT_STREQ(panels.completepanel.label(), "Panels.completepanel");
    // Stored into the field, a handle of no name keeps the field's.
    panels.completepanel = Ref<GameObject>(make("done"));
    EXPECT_STREQ(panels.completepanel.label(), "Panels.completepanel");
    // The new handle has no label of its own, so it takes over the one from the field it is copied
    // from.
    Ref<GameObject> copy = panels.completepanel;
    EXPECT_STREQ(copy.label(), "Panels.completepanel");

    // The text binds only the list and leaves out completepanel, which must have its label all the
    // same. List entries carry their index, counted from 0, in the label.
    loadLayout(R"({"objects": [{"name": "menu", "components": [{"type": "Panels", "levels": ["a", "b"]}]},
                               {"name": "a"}, {"name": "b"}]})");
    Ref<GameObject> menu = find("menu");
    ASSERT_TRUE(menu);
    auto* loaded = menu->get<Panels>().get();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->levels.size(), 2);
    EXPECT_STREQ(loaded->levels.items()[1].label(), "Panels.levels[1]");
    EXPECT_STREQ(loaded->completepanel.label(), "Panels.completepanel");
}

TEST_F(EmptyRefTest, DereferencingAnEmptyHandleIsReportedOnceByTypeAndField) {
    Ref<GameObject> panel, other;
    panel.setLabel("Panels.completepanel");
    // Where an empty dereference asserts, it ends the process, so it is checked in a death test
    // and the rest is skipped.
    if constexpr (kEmptyRefAsserts) {
        // This style runs the death test in a freshly started process instead of a bare fork,
        // which is sounder when other threads exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(panel->setName("shown"),
                     "empty Ref<GameObject> was dereferenced through Panels.completepanel");
        return;
    }
    panel->setName("written through an empty handle");
    EXPECT_EQ(other->name(), "") << "each empty dereference answers with its own stand-in";
    EXPECT_EQ(panel->name(), "");
    other->transform().localPosition = {1, 2, 3};
    // Each handle was dereferenced twice, but the log holds two lines, not four: a repeat for the
    // same type and field is not logged again.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "empty Ref<GameObject> dereferenced (field Panels.completepanel): the step acts on a "
                  "detached stand-in",
                  "empty Ref<GameObject> dereferenced (a handle no layout field names): the step acts on a "
                  "detached stand-in"}));
    // This handle has no label either, but its type differs, so it gets a line of its own.
    Ref<Panels> none;
    EXPECT_EQ(none->count, 0);
    EXPECT_TRUE(
        log.contains("empty Ref<Panels> dereferenced (a handle no layout field names): the step acts on "
                     "a detached stand-in"));
}

}  // namespace
