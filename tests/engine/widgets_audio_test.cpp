/*
 * Drives widgets and sound sources through the engine fixture and watches the effects from
 * outside. The widget test loads a layout whose value events name operations on a recording
 * component, then reads what arrived there. The audio test steps simulated time past the length of
 * a clip.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Records the calls it receives; describe registers the operations under the names the layout's
// event bindings use. The initial -1 lies outside the slider's range, so it marks "not called".
class Volume : public Component {
    COACHLINE_COMPONENT(Volume)
  public:
    float last = -1;
    std::string typed;
    int edits = 0;
    void setVolume(float v) { last = v; }
    void changed(std::string t) {
        typed = std::move(t);
        ++edits;
    }
    static void describe(Layout<Volume>& l) {
        l.op("setVolume", &Volume::setVolume);
        l.op("changed", &Volume::changed);
    }
};

using WidgetTest = EngineFixture;

TEST_F(WidgetTest, SlidersClampAndPassTheirValueToTheBoundOperation) {
    // Registered before the layout is loaded, since the layout names this type.
    TypeRegistry::instance().add<Volume>();
    loadLayout(R"({"objects": [
      {"name": "Controller", "components": [{"type": "Volume"}]},
      {"name": "Slider", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1,
                                         "onValueChanged": [{"call": "Volume.setVolume", "passValue": true}]}]},
      {"name": "Name", "components": [{"type": "InputField", "characterLimit": 4,
                                       "onValueChanged": ["Volume.changed"]}]}]})");
    ASSERT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(LogLevel::Error));
    auto& volume = *find("Controller")->get<Volume>();
    auto slider = find("Slider")->get<Slider>();
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(volume.last, 0.25f);
    slider->setValue(7);
    EXPECT_FLOAT_EQ(volume.last, 1.0f);
    volume.last = -1;
    slider->setValue(1);
    EXPECT_FLOAT_EQ(volume.last, -1) << "no change, no call";

    auto field = find("Name")->get<InputField>();
    // The å takes two bytes in UTF-8, so a byte limit of four would stop at "Stå". The four
    // accepted characters give four edits; the two refused ones give none.
    field->type("Ståle!");
    EXPECT_EQ(field->text(), "Stål") << "four characters, counted as characters";
    EXPECT_EQ(volume.typed, field->text());
    EXPECT_EQ(volume.edits, 4);
}

TEST_F(WidgetTest, SoundsPlayForTheirClipLengthAtTheirPitch) {
    auto& source = make("speaker").add<AudioSource>();
    source.clip = AudioClip{"horn", 1.0f};
    // A clip of 1 s at pitch 2 lasts 0.5 s: 0.4 s before the pause and 0.2 s after it pass the
    // end.
    source.pitch = 2;
    source.play();
    EXPECT_TRUE(source.isPlaying());
    stepSeconds(0.4);
    EXPECT_TRUE(source.isPlaying());
    source.pause();
    stepSeconds(2);
    EXPECT_FALSE(source.isPlaying());
    source.unPause();
    stepSeconds(0.2);
    EXPECT_FALSE(source.isPlaying()) << "half a second at double pitch plays the whole clip";

    source.loop = true;
    source.play();
    stepSeconds(3);
    EXPECT_TRUE(source.isPlaying());
    source.object().hide();
    EXPECT_FALSE(source.isPlaying()) << "a hidden source stops";
}

}  // namespace
