// The system configuration file: the whole text read into the set-up it holds, for the instrument
// the window is connected to. A file that is taken is written back and read again, so that every
// value the reader keeps is one the writer can name: a value taken from garbage would index past a
// column's words here, or come back refused.
//
// Input: model (one per class and edition the program connects to), then the file's bytes.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "config/SysConfigColumns.h"
#include "config/SysConfigFile.h"

namespace {

struct ModelChoice {
    int ModelClass;
    bool HighCurrent;
    const char* Name;
};
constexpr ModelChoice kModels[] = {
    {1, false, "QEL-4102"},   {2, false, "QEL-4201"}, {2, false, "QEL-4201E"},  {3, false, "QEL-4203"},
    {3, true, "QEL-4203-HC"}, {4, false, "QEL-4202"}, {4, true, "QEL-4202-HC"},
};

} // namespace

TESSIVAR_FUZZ_TARGET(system_config)
{
    FuzzInput in(data, size);
    const ModelChoice model = in.Pick(std::span<const ModelChoice>(kModels));
    SysConfigContext context;
    context.Layout = SysConfigLayoutOf(model.ModelClass, model.Name);
    context.ModelClass = model.ModelClass;
    context.HighCurrent = model.HighCurrent;
    context.ModelName = model.Name;

    const std::string text = in.Rest();
    const SysConfigParse parse = ParseSysConfigText(text, context);
    if (parse.Refusal != SysConfigRefusal::None)
        return;
    const std::string written = WriteSysConfigText(parse.Content, context);
    const SysConfigParse again = ParseSysConfigText(written, context);
    if (again.Refusal != SysConfigRefusal::None) {
        std::fprintf(stderr, "a file that was taken, written back, is refused (%d)\n",
                     static_cast<int>(again.Refusal));
        std::abort();
    }
    SysConfigContent a = parse.Content;
    SysConfigContent b = again.Content;
    // "Auto" is all a file says of a range on auto: a range an earlier group of the same file left
    // is not written, so it is not compared.
    for (SysConfigContent* content : {&a, &b}) {
        ConfigValues& v = content->Settings;
        if (v.Value[ConfigField::VoltAuto] == 1)
            v.Value[ConfigField::VoltRange] = kKeepValue;
        if (v.Value[ConfigField::CurrentAuto] == 1)
            v.Value[ConfigField::CurrentInput] = v.Value[ConfigField::CurrentRange] = kKeepValue;
    }
    // A word the reader could not take keeps the page's setting; the program never writes a file
    // from such a value, so what it writes for one is not compared.
    for (std::size_t f = 0; f < a.Settings.Value.size(); ++f)
        if (a.Settings.Value[f] == kKeepValue)
            b.Settings.Value[f] = kKeepValue;
    const bool same = a.LogOn == b.LogOn && a.LogTime == b.LogTime && a.LogFileName == b.LogFileName &&
                      a.List == b.List && a.Settings.Value == b.Settings.Value &&
                      a.Settings.Text == b.Settings.Text && a.Settings.Kept == b.Settings.Kept;
    if (!same) {
        std::fprintf(stderr, "a file that was taken, written back, reads as another set-up\n");
        for (std::size_t f = 0; f < a.Settings.Value.size(); ++f)
            if (a.Settings.Value[f] != b.Settings.Value[f] || a.Settings.Text[f] != b.Settings.Text[f])
                std::fprintf(stderr, "field %zu: %d '%s' then %d '%s'\n", f, a.Settings.Value[f],
                             a.Settings.Text[f].c_str(), b.Settings.Value[f], b.Settings.Text[f].c_str());
        std::abort();
    }
}
