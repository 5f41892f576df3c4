// The test report configuration file: the whole text read into the header, limits and twin
// settings it holds, for the instrument the window is connected to. A file that is taken is written
// back and read again, so that every value the reader keeps is one the writer can name and read
// back the same.
//
// Input: model (one per class and edition that has the test report), then the file's bytes.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "report/ReportConfigFile.h"

namespace {

struct ModelChoice {
    int ModelClass;
    const char* Name;
};
constexpr ModelChoice kModels[] = {{1, "QEL-4102"}, {2, "QEL-4201"}, {2, "QEL-4201E"}};

// What a file says, without the settings a later reading could not tell apart.
void Comparable(ReportConfigContent& content)
{
    ConfigValues& v = content.Settings;
    // "Auto" is all a file says of a range on auto.
    if (v.Value[ConfigField::VoltAuto] == 1)
        v.Value[ConfigField::VoltRange] = kKeepValue;
    if (v.Value[ConfigField::CurrentAuto] == 1)
        v.Value[ConfigField::CurrentInput] = v.Value[ConfigField::CurrentRange] = kKeepValue;
    v.CurrentRangeMatched = true;
}

} // namespace

TESSIVAR_FUZZ_TARGET(report_config)
{
    FuzzInput in(data, size);
    const ModelChoice model = in.Pick(std::span<const ModelChoice>(kModels));
    SysConfigContext context;
    context.ModelClass = model.ModelClass;
    context.Layout = ReportConfigLayoutOf(model.ModelClass, model.Name);
    context.ModelName = model.Name;

    const std::string text = in.Rest();
    const ReportConfigParse parse = ParseReportConfigText(text, context);
    if (parse.Refusal != ReportConfigRefusal::None)
        return;
    const std::string written =
        WriteReportConfigText(parse.Content, context.Layout, {context.ModelClass == 1 ? 1 : 2, false});
    const ReportConfigParse again = ParseReportConfigText(written, context);
    if (again.Refusal != ReportConfigRefusal::None) {
        std::fprintf(stderr, "a file that was taken, written back, is refused (%d)\n",
                     static_cast<int>(again.Refusal));
        std::abort();
    }
    ReportConfigContent a = parse.Content;
    ReportConfigContent b = again.Content;
    Comparable(a);
    Comparable(b);
    // A word the reader could not take keeps the page's setting; the program never writes a file
    // from such a value, so what it writes for one is not compared.
    for (std::size_t f = 0; f < a.Settings.Value.size(); ++f)
        if (a.Settings.Value[f] == kKeepValue)
            b.Settings.Value[f] = kKeepValue;
    const bool same =
        a.ReportNumber == b.ReportNumber && a.StopHours == b.StopHours && a.StopMinutes == b.StopMinutes &&
        a.StopSeconds == b.StopSeconds && a.Customer == b.Customer && a.UnitUnderTest == b.UnitUnderTest &&
        a.TestConditions == b.TestConditions && a.Issuer == b.Issuer && a.TestOfficer == b.TestOfficer &&
        a.Limits == b.Limits && a.Settings.Value == b.Settings.Value && a.Settings.Text == b.Settings.Text &&
        a.Settings.Kept == b.Settings.Kept;
    if (!same) {
        std::fprintf(stderr, "a file that was taken, written back, reads as another set-up\n");
        for (std::size_t f = 0; f < a.Settings.Value.size(); ++f)
            if (a.Settings.Value[f] != b.Settings.Value[f] || a.Settings.Text[f] != b.Settings.Text[f])
                std::fprintf(stderr, "field %zu: %d '%s' then %d '%s'\n", f, a.Settings.Value[f],
                             a.Settings.Text[f].c_str(), b.Settings.Value[f], b.Settings.Text[f].c_str());
        std::abort();
    }
}
