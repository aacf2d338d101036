/*
 * Measures the box of a run of UTF-16 units with GDI+ and keeps the costly objects for the next
 * call. A request first looks for a remembered answer under one mutex, and otherwise readies the
 * graphics, finds or builds the font, measures and stores the result. While GDI+ is not reported
 * running, the same measuring steps work on a throwaway State instead, so the shared one gains no
 * objects then.
 */
#include "gui/scene/LuTextMeasurer.h"

#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuGdiplusFont.h"
#include "gui/scene/LuRenderSettings.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// What a measure depends on besides the text; the colour does not change a box.
struct FontKey {
    std::wstring family;
    int style = 0;
    double size = 0;
    int textHint = 0;

    bool operator==(const FontKey& o) const
    {
        return family == o.family && style == o.style && size == o.size && textHint == o.textHint;
    }
};

struct CachedFont {
    FontKey key;
    std::unique_ptr<LuGdiplusFont> native;
};

struct Answer {
    FontKey key;
    std::wstring text;
    LuRectF box;
};

constexpr size_t FontSlots = 8;
constexpr size_t AnswerSlots = 8;

struct State {
    State() = default;
    State(const State&) = delete;
    ~State() { clear(); }

    std::mutex mutex;
    HDC dc = nullptr;
    GpGraphics* graphics = nullptr;
    std::vector<CachedFont> fonts;
    std::vector<Answer> answers;
    size_t nextFont = 0;
    size_t nextAnswer = 0;

    void clear()
    {
        answers.clear();
        // Fonts and graphics go before the DC, since the graphics was created on it. nextFont and
        // nextAnswer keep their values: they are read only once a list is full again, when any
        // slot may be replaced.
        fonts.clear();
        if (graphics)
            GdipDeleteGraphics(graphics);
        graphics = nullptr;
        if (dc)
            DeleteDC(dc);
        dc = nullptr;
    }

    bool ensureGraphics()
    {
        if (graphics)
            return true;
        if (!dc)
            dc = CreateCompatibleDC(nullptr);
        return dc && GdipCreateFromHDC(dc, &graphics) == Ok;
    }

    LuGdiplusFont* font(const FontKey& key, const LuFont& font)
    {
        for (CachedFont& f : fonts)
            if (f.key == key)
                return f.native.get();
        CachedFont entry{key, std::make_unique<LuGdiplusFont>(font)};
        // The raw pointer stays good when the entry moves, because the unique_ptr hands over
        // ownership without moving the font.
        LuGdiplusFont* native = entry.native.get();
        if (fonts.size() < FontSlots) {
            fonts.push_back(std::move(entry));
        } else {
            // Round robin: with eight fonts kept, the ninth takes slot 0 and the tenth slot 1, in
            // order of arrival, not of use.
            fonts[nextFont] = std::move(entry);
            nextFont = (nextFont + 1) % FontSlots;
        }
        return native;
    }

    LuRectF measure(const LuFont& font, const FontKey& key, const LuRenderSettings& settings, const wchar_t* units,
                    int count)
    {
        if (!ensureGraphics())
            return LuRectF();
        // Applied on every measure, as the kept graphics may still carry earlier settings.
        settings.apply(graphics);
        LuGdiplusFont* native = this->font(key, font);
        // A layout of zero width and height sets no limit in GDI+, so long text is neither wrapped
        // nor cut.
        RectF layout(0, 0, 0, 0);
        RectF box(0, 0, 0, 0);
        if (!native || !native->isValid()
            || GdipMeasureString(graphics, units, count, native->font(), &layout, native->format(), &box, nullptr,
                                 nullptr)
                != Ok)
            return LuRectF();
        return LuRectF(box.X, box.Y, box.Width, box.Height);
    }

    void remember(const FontKey& key, const wchar_t* units, int count, const LuRectF& box)
    {
        Answer answer{key, std::wstring(units, size_t(count)), box};
        if (answers.size() < AnswerSlots) {
            answers.push_back(std::move(answer));
        } else {
            answers[nextAnswer] = std::move(answer);
            nextAnswer = (nextAnswer + 1) % AnswerSlots;
        }
    }
};

State& state()
{
    static State* s = new State; // outlives static destruction; release() frees its objects
    return *s;
}

} // namespace

LuRectF LuTextMeasurer::exactBoundingRect(const LuFont& font, const wchar_t* units, int count)
{
    if (!units || count <= 0)
        return LuRectF();
    const LuRenderSettings& settings = LuRenderSettings::instance();
    if (!LuGdiplus::isRunning()) {
        // Nothing may be kept past a shut-down we would not hear of: measure with fresh objects.
        State fresh;
        // The key stays empty because a fresh State has no fonts to look up; its destructor frees
        // everything on return.
        return fresh.measure(font, FontKey(), settings, units, count);
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const FontKey key{std::wstring(font.family().constData(), size_t(font.family().length())), font.style(),
                      font.pointSize(), settings.textRenderingHint};
    // Lengths are compared first and the units by count, so embedded null units take part too.
    for (const Answer& a : s.answers)
        if (a.key == key && a.text.size() == size_t(count) && a.text.compare(0, a.text.size(), units, size_t(count)) == 0)
            return a.box;
    const LuRectF result = s.measure(font, key, settings, units, count);
    s.remember(key, units, count, result);
    return result;
}

void LuTextMeasurer::release()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The State itself stays, so a later call can build its objects again.
    s.clear();
}
