/*
 * Paints the laid-out widgets into an ImGui draw list as plain shapes and text. draw follows the
 * order of the list, so later elements cover earlier ones, and it stacks the parts of one object
 * from its background up to its text. While doing so, drawText notes where each label falls in
 * textBoxes_; the key hints come last and use those boxes to keep their badges off the labels.
 * Sprite textures are kept between frames and uploaded again when their version changes, so
 * drawing needs a current GL context.
 */
#include "app/window/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/window/rich_text.h"
#include "engine/widgets.h"
#include "kit/touch_joystick.h"
#include "platform/shown_pictures.h"

namespace app::window {

namespace {

using engine::Color;

// Clamping keeps a channel above 1 from spilling into its neighbour in the packed colour.
// alphaScale acts on the alpha alone, which is how disabled widgets are dimmed.
ImU32 rgba(const Color& c, float alphaScale = 1) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ImVec2 topLeft(const ScreenRect& r) {
    return {r.x, r.y};
}
ImVec2 bottomRight(const ScreenRect& r) {
    return {r.x + r.width, r.y + r.height};
}

// The colour block a button shows in each state, as the usual button tints do.
Color buttonTint(bool interactable, bool pressed, bool hovered) {
    // The order decides when several states hold: disabled hides a press, and a press hides
    // hovering.
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed) return {0.78f, 0.78f, 0.78f, 1};
    if (hovered) return {0.96f, 0.96f, 0.96f, 1};
    return {1, 1, 1, 1};
}

void drawImage(ImDrawList& list, const ScreenRect& r, const engine::Image& image, const Color& tint,
               float rounding) {
    Color c = times(image.color, tint);
    // A clear image (a panel's invisible backdrop, a hit area) shows nothing: on a software
    // renderer each of its pixels would still be read, blended and written.
    if (rgba(c) >> IM_COL32_A_SHIFT == 0) return;
    if (!image.filled) {
        list.AddRectFilled(topLeft(r), bottomRight(r), rgba(c), rounding);
        return;
    }
    // A filled image shows the part its fill amount gives, from the left.
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // An amount of 0.25 on a bar 200 pixels wide fills the left 50.
    list.AddRectFilled(topLeft(r), {r.x + r.width * amount, r.y + r.height}, rgba(c), rounding);
}

// A thumb stick: a round pad with a rim, and its knob pushed the way the stick leans (up the screen is
// forwards), as far as the rim.
void drawJoystick(ImDrawList& list, const ScreenRect& r, const kit::TouchJoystick& stick, float alpha) {
    // Half the shorter side, so the pad stays round and inside a rect that is not square.
    const float pad = std::min(r.width, r.height) / 2;
    const ImVec2 centre{r.centreX(), r.centreY()};
    // An image alpha of 0.3 shows as 0.6. The lower limit keeps the stick visible even when its
    // image is fully clear.
    const float shown = std::clamp(alpha * 2, 0.35f, 0.8f);
    list.AddCircleFilled(centre, pad, rgba({0.08f, 0.1f, 0.14f, shown * 0.7f}), 40);
    list.AddCircle(centre, pad - 2, rgba({1, 1, 1, shown}), 40, std::max(2.0f, pad * 0.04f));
    list.AddCircle(centre, pad * 0.55f, rgba({1, 1, 1, shown * 0.35f}), 32, 1.5f);
    engine::Vec2 lean = stick.direction();
    const float length = std::sqrt(lean.x * lean.x + lean.y * lean.y);
    // A diagonal lean of (1, 1) is cut to about (0.71, 0.71), which keeps the knob within the
    // circle; shorter leans pass unchanged.
    if (length > 1) lean = {lean.x / length, lean.y / length};
    // At full lean the knob's edge just touches the pad's: for a pad of 100 the knob is 38 and its
    // centre travels 62.
    const float knob = pad * 0.38f, reach = pad - knob;
    const ImVec2 at{centre.x + lean.x * reach, centre.y - lean.y * reach};
    list.AddCircleFilled(at, knob, rgba({0.92f, 0.94f, 0.97f, std::min(1.0f, shown + 0.15f)}), 32);
    list.AddCircle(at, knob * 0.7f, rgba({0.55f, 0.6f, 0.68f, shown}), 24, 2);
}

// The smallest piece that line wrapping moves, in one colour. A piece with newline set has no text
// and only forces a line break.
struct Word {
    std::string text;
    ImU32 color;
    bool newline = false;
};

// Splits the runs at spaces and line breaks: "Hi you\nall" becomes "Hi ", "you", a break and
// "all".
std::vector<Word> words(const std::vector<TextRun>& runs, float alpha) {
    std::vector<Word> out;
    for (const TextRun& run : runs) {
        ImU32 c = rgba(run.color, alpha);
        std::string current;
        // Going byte by byte is fine for UTF-8, since a space or line break never occurs inside a
        // longer character.
        for (char ch : run.text) {
            if (ch == '\n') {
                if (!current.empty()) out.push_back({current, c});
                current.clear();
                out.push_back({"", c, true});
            } else {
                current += ch;
                // Words keep their trailing space, so runs that meet mid-word stay joined.
                if (ch == ' ') {
                    out.push_back({current, c});
                    current.clear();
                }
            }
        }
        if (!current.empty()) out.push_back({current, c});
    }
    return out;
}

}  // namespace

// Wraps the text to the rect's width and centres it both ways. The object must be alive and have a
// Text, which draw checks before the call.
void UiRenderer::drawText(ImDrawList& list, const UiElement& e, float scale) {
    auto text = e.object->get<engine::Text>();
    ImFont* font = font_ ? font_ : ImGui::GetFont();
    float size = std::max(4.0f, static_cast<float>(text->fontSize) * scale);
    auto measure = [&](const std::string& s) { return font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str()).x; };

    struct Line {
        // These point into ws below, so ws must not change while the lines are in use.
        std::vector<const Word*> words;
        float width = 0;
    };
    std::vector<Word> ws = words(parseRichText(text->text, text->color), 1);
    std::vector<Line> lines(1);
    for (const Word& w : ws) {
        if (w.newline) {
            lines.emplace_back();
            continue;
        }
        float width = measure(w.text);
        // A line takes its first word even if it is too wide, so no empty line appears before a
        // long word. The half pixel absorbs rounding: with a width of 100, 80 + 25 wraps but 80 +
        // 20.4 does not.
        if (!lines.back().words.empty() && lines.back().width + width > e.rect.width + 0.5f)
            lines.emplace_back();
        lines.back().words.push_back(&w);
        lines.back().width += width;
    }
    float lineHeight = size * 1.15f;
    // Two lines of 23 in a rect 100 high start 27 below its top. Text that is too tall spills
    // equally above and below.
    float y = e.rect.y + (e.rect.height - lineHeight * static_cast<float>(lines.size())) / 2;
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // The glyphs' own top and bottom, without the line's spacing.
    const float blockTop = std::max(e.rect.y, y + (lineHeight - size) / 2);
    const float blockBottom =
        std::min(e.rect.y + e.rect.height, y + lineHeight * static_cast<float>(lines.size()));
    // The box is as wide as the widest line, cut to the rect. It is keyed by a raw pointer, which
    // is good only for the current pass; draw clears the map before each one.
    textBoxes_[e.object.get()] = {std::max(e.rect.x, e.rect.x + (e.rect.width - widest) / 2), blockTop,
                                  std::min(e.rect.width, widest), blockBottom - blockTop};
    // Clipped only when it spills: each clip rectangle is a draw of its own, and a
    // software renderer pays for every draw.
    bool fits = lineHeight * static_cast<float>(lines.size()) <= e.rect.height + 0.5f;
    for (const Line& line : lines) fits = fits && line.width <= e.rect.width + 0.5f;
    if (!fits) list.PushClipRect(topLeft(e.rect), bottomRight(e.rect), true);
    for (const Line& line : lines) {
        float x = e.rect.x + (e.rect.width - line.width) / 2;
        for (const Word* w : line.words) {
            list.AddText(font, size, {x, y + (lineHeight - size) / 2}, w->color, w->text.c_str());
            // Uses the same measure as the wrapping, so the words end exactly where the line's
            // width says.
            x += measure(w->text);
        }
        y += lineHeight;
    }
    if (!fits) list.PopClipRect();
}

// Returns 0 when there is no valid picture for the sprite, and the caller then draws none. An
// entry is made on first use and its texture reused until the version changes.
GLuint UiRenderer::pictureTexture(const std::string& sprite) {
    platform::ShownPicture shown = platform::shownPicture(sprite);
    if (!shown.picture || !shown.picture->valid()) return 0;
    PictureTexture& t = pictures_[sprite];
    if (!t.texture.get() || t.version != shown.version) {
        if (!t.texture.get()) t.texture = makeTexture();
        glBindTexture(GL_TEXTURE_2D, t.texture.get());
        // Rows of three-byte pixels are packed without padding. With the default alignment of 4, a
        // picture 5 pixels wide would be read as 16 bytes a row instead of 15 and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, shown.picture->width, shown.picture->height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, shown.picture->rgb.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Needed because only level 0 is uploaded: GL's default minifying filter expects mipmaps,
        // and without them the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        t.version = shown.version;
    }
    return t.texture.get();
}

void UiRenderer::draw(ImDrawList& list, const std::vector<UiElement>& elements, const Canvas& canvas,
                      const UiPointer& pointer, double realTime, const InputBindings* bindings) {
    const float scale = canvas.scale;
    // Old boxes may belong to objects that have since gone or moved.
    textBoxes_.clear();
    for (const UiElement& e : elements) {
        engine::GameObject* o = e.object.get();
        // The object may have been destroyed after the layout was made.
        if (!o) continue;
        const ScreenRect& r = e.rect;
        auto button = o->get<engine::Button>();
        auto image = o->get<engine::Image>();
        bool hovered = pointer.hovered() == e.object, pressed = pointer.pressed() == e.object;
        Color tint{1, 1, 1, 1};
        float rounding = 0;
        if (button && button->enabled()) {
            // The pressed look goes away when the pointer slides off, just as a release there
            // would not count as a click.
            tint = buttonTint(button->interactable, pressed && hovered, hovered);
            // A button 60 pixels high gets corners of 12 at scale 1; from 70 upwards they stay at
            // 14.
            rounding = std::min(r.height * 0.2f, 14 * scale);
            // A button with no shown image would be invisible, so it gets a light plate of its
            // own.
            if (!image || !image->enabled())
                list.AddRectFilled(topLeft(r), bottomRight(r), rgba(times({0.92f, 0.92f, 0.92f, 1}, tint)),
                                   rounding);
        }
        auto stick = o->get<kit::TouchJoystick>();
        // A stick takes the place of its image, whose alpha only sets how strongly the stick
        // shows.
        if (stick && stick->enabled()) {
            drawJoystick(list, r, *stick, image ? image->color.a : 0.3f);
        } else if (image && image->enabled()) {
            drawImage(list, r, *image, tint, rounding);
            // The picture goes on top of the colour fill. It takes the image's alpha and the
            // button's tint but not the image's colour.
            if (!image->sprite.empty())
                if (GLuint picture = pictureTexture(image->sprite))
                    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(picture)), topLeft(r),
                                  bottomRight(r), {0, 0}, {1, 1},
                                  rgba(times({1, 1, 1, image->color.a}, tint)));
        }

        if (auto slider = o->get<engine::Slider>(); slider && slider->enabled()) {
            float alpha = slider->interactable ? 1.0f : 0.5f;
            float trackH = std::max(4.0f, r.height * 0.25f);
            // The knob's centre runs from the rect's left edge to its right edge, the same mapping
            // that UiPointer::dragSlider uses, so the knob stays under the pointer.
            float cy = r.centreY(), t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            list.AddRectFilled({r.x, cy - trackH / 2}, {r.x + r.width, cy + trackH / 2},
                               rgba({0.2f, 0.2f, 0.25f, 0.9f}, alpha), trackH / 2);
            list.AddRectFilled({r.x, cy - trackH / 2}, {r.x + r.width * t, cy + trackH / 2},
                               rgba({0.25f, 0.65f, 1, 1}, alpha), trackH / 2);
            list.AddCircleFilled({r.x + r.width * t, cy}, std::max(6.0f, r.height * 0.45f),
                                 rgba({1, 1, 1, 1}, alpha));
        }
        if (auto toggle = o->get<engine::Toggle>(); toggle && toggle->enabled()) {
            float alpha = toggle->interactable ? 1.0f : 0.5f;
            float side = std::min(r.height, r.width);
            ScreenRect box{r.x, r.centreY() - side / 2, side, side};
            list.AddRectFilled(topLeft(box), bottomRight(box), rgba({1, 1, 1, 0.95f}, alpha), side * 0.15f);
            if (toggle->isOn()) {
                // The tick is two strokes through these points: in a box of side 40 they are (8,
                // 20), (16.8, 30) and (32, 10).
                ImVec2 a{box.x + side * 0.2f, box.y + side * 0.5f},
                    b{box.x + side * 0.42f, box.y + side * 0.75f},
                    c{box.x + side * 0.8f, box.y + side * 0.25f};
                list.AddLine(a, b, rgba({0.1f, 0.55f, 0.2f, 1}, alpha), side * 0.12f);
                list.AddLine(b, c, rgba({0.1f, 0.55f, 0.2f, 1}, alpha), side * 0.12f);
            }
        }
        if (auto field = o->get<engine::InputField>(); field && field->enabled()) {
            if (!image || !image->enabled())
                list.AddRectFilled(topLeft(r), bottomRight(r),
                                   rgba({1, 1, 1, field->interactable ? 0.95f : 0.5f}),
                                   std::min(r.height * 0.15f, 10 * scale));
            bool focused = pointer.focused() == e.object;
            bool empty = field->text().empty();
            ImFont* font = font_ ? font_ : ImGui::GetFont();
            float size = std::max(8.0f, r.height * 0.5f);
            std::string shown = empty ? field->placeholder : field->text();
            ImVec2 at{r.x + r.height * 0.25f, r.centreY() - size / 2};
            // Keeps text longer than the field inside its frame.
            list.PushClipRect(topLeft(r), bottomRight(r), true);
            list.AddText(font, size, at, empty ? IM_COL32(120, 120, 120, 255) : IM_COL32(20, 20, 20, 255),
                         shown.c_str());
            // The caret shows for the first 0.6 of each second. It stands at the end of the text,
            // where typing and backspace act, or before the placeholder when the field is empty.
            if (focused && std::fmod(realTime, 1.0) < 0.6) {
                float caretX =
                    at.x + (empty ? 0 : font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str()).x) + 1;
                list.AddLine({caretX, at.y}, {caretX, at.y + size}, IM_COL32(20, 20, 20, 255), 2);
            }
            list.PopClipRect();
        }
        // Comes last, so an object's text lies over its own image or plate.
        if (auto text = o->get<engine::Text>(); text && text->enabled() && !text->text.empty())
            drawText(list, e, scale);
    }
    // Runs after the loop because the badges must lie on top and need the text boxes that the loop
    // has gathered.
    if (bindings) drawKeyHints(list, elements, scale, *bindings);
}

// Tries the button's top right corner, then the space above the labels, then the space right of
// them; the last is taken unchecked. With a button 200 x 60 at (0, 0), a badge 30 x 20 and an
// inset of 4, it starts at (166, 4). A label over x 60..180 and y 20..40 moves it up to y 0. A
// label over the full height clashes again at y -16, so x becomes 184.
ScreenRect keyBadgeRect(const ScreenRect& button, float width, float height, float inset,
                        const std::vector<ScreenRect>& labels) {
    ScreenRect badge{button.x + button.width - inset - width, button.y + inset, width, height};
    // Rectangles that only touch do not overlap, so a badge may sit directly on a label's top
    // edge.
    auto overlaps = [&](const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto clash = [&] {
        for (const ScreenRect& l : labels)
            if (overlaps(badge, l)) return true;
        return false;
    };
    if (!clash()) return badge;
    float labelTop = button.y + button.height, labelRight = button.x;
    // Only labels in the badge's own column, over the button's full height, decide how far it must
    // move.
    for (const ScreenRect& l : labels)
        if (overlaps({badge.x, button.y, badge.width, button.height}, l)) {
            labelTop = std::min(labelTop, l.y);
            labelRight = std::max(labelRight, l.x + l.width);
        }
    // The badge may rise above the button, but its lowest part, as high as the inset, still lies
    // on it.
    badge.y = std::max(button.y + inset - height, labelTop - height);
    if (!clash()) return badge;
    badge.x = labelRight + inset;
    return badge;
}

void UiRenderer::drawKeyHints(ImDrawList& list, const std::vector<UiElement>& elements, float scale,
                              const InputBindings& bindings) {
    ImFont* font = font_ ? font_ : ImGui::GetFont();
    const float size = std::max(9.0f, 20 * scale), pad = 4 * scale;
    for (const UiElement& e : elements) {
        if (!e.object || !e.object->get<engine::Button>()) continue;
        std::string key = bindings.buttons().keyOf(e.object->name());
        if (key.empty() || !reachable(elements, e)) continue;
        std::string hint = keyHint(bindings.physicalKeyFor(key));
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, hint.c_str());
        std::vector<ScreenRect> labels;
        // Counts text on the button itself or on a direct child; deeper text does not move the
        // badge. The raw pointers are followed here, so this must run in the same pass that filled
        // the map.
        for (const auto& [object, box] : textBoxes_)
            if (object == e.object.get() || object->parent() == e.object.get()) labels.push_back(box);
        // The hint gets pad on either side and half of pad above and below, which matches the text
        // position used below.
        ScreenRect badge = keyBadgeRect(e.rect, extent.x + 2 * pad, extent.y + pad, pad, labels);
        // A badge raised above a button at the window's top edge would be cut off, so it stops at
        // 0.
        badge.y = std::max(0.0f, badge.y);
        list.AddRectFilled(topLeft(badge), bottomRight(badge), IM_COL32(10, 12, 18, 190), 3 * scale);
        list.AddText(font, size, {badge.x + pad, badge.y + pad / 2}, IM_COL32(255, 236, 150, 255),
                     hint.c_str());
    }
}

}  // namespace app::window
