// The window's side of the set-and-verify exchange: its send and read paths as the
// exchange's link, and the settings cache entries of the connected class group.
#include "app/Qel.h"

#include <utility>

#include "platform/Clock.h"

namespace {

// Lends the form's send and read paths, off-line flag and retry count to the exchange functions,
// and finds a setting's cache entry for the current model class. The link lives for one call and
// holds just a reference to the form, so a retry count set through it stays in the form's
// ExchangeState. The cache lookups go by ModelClass at the time of the call, so an entry taken
// before the class changes still points into the former group's array.
class FormLink : public ExchangeLink
{
public:
    explicit FormLink(TQELForm& form) : m_form(form) {}
    void Send(const std::string& command) override { m_form.SendCommand(command); }
    std::string Read() override { return m_form.ReadReply(); }
    bool OffLine() const override { return m_form.OffLine != 0; }
    int RetryCount() const override { return m_form.ExchangeState.RetryCount; }
    void SetRetryCount(int count) override { m_form.ExchangeState.RetryCount = count; }
    void Pause(int ms) override { Sleep(ms); }

private:
    TQELForm& m_form;
};

} // namespace

ExchangeResult TQELForm::SetAndVerify(const SettingExchange& setting)
{
    FormLink link(*this);
    return RunSettingExchange(link, setting);
}

std::optional<std::string> TQELForm::QueryAndAccept(const std::string& query, int waitMs,
                                                    const std::function<bool(const std::string&)>& accept)
{
    FormLink link(*this);
    return QueryUntilAccepted(link, query, waitMs, accept);
}

// Null where the class group lacks the setting: SentPllSource has slot -1 on class 2, but entry 13
// of SentSettings34 on class 3.
const int* TQELForm::SettingEntry(Setting setting) const
{
    int group = ClassGroupOf(ModelClass);
    int slot = SettingSlot(group, setting);
    if (slot < 0)
        return nullptr;
    switch (group) {
    case kClassGroup1:
        return &SentSettings1[static_cast<size_t>(slot)];
    case kClassGroup2:
        return &SentSettings2[static_cast<size_t>(slot)];
    default:
        return &SentSettings34[static_cast<size_t>(slot)];
    }
}

int* TQELForm::SettingEntry(Setting setting)
{
    // Without as_const this overload would call itself without end.
    return const_cast<int*>(std::as_const(*this).SettingEntry(setting));
}

// Needs no null test, since SettingSlot has an entry for this setting in all three class groups.
int& TQELForm::SentMeasureMode() { return *SettingEntry(Setting::SentMeasureMode); }

int& TQELForm::CurrentInput()
{
    return ModelClass == 2 ? SentSettings2[Settings2::CurrentInput]
                           : SentSettings34[Settings34::CurrentInput];
}

int& TQELForm::SentDisplayPage() { return *SettingEntry(Setting::SentDisplayPage); }
