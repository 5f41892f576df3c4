// A window laid out for a model class, with the value texts, harmonics replies and waveform blocks the
// chart tests hand it, as the poll replies would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Blocks.h"
#include "measure/PollReply.h"
#include "platform/Charts.h"
#include "support/FormFixture.h"

class ChartFormTest : public FormTest
{
protected:
    static const char* ModelOf(int modelClass)
    {
        static const char* models[] = {"", "QEL-4102", "QEL-4201", "QEL-4203", "QEL-4202"};
        return models[modelClass];
    }

    void Layout(int modelClass)
    {
        TQELForm& f = *form;
        f.ModelClass = modelClass;
        f.ModelName = ModelOf(modelClass);
        f.ApplyModelLayout();
    }

    // The value text of an item: class 1 by item code, classes 2-4 by function of an element (element 1
    // only on classes 1-2).
    void SetValueText(int code, int function, int element, const std::string& text)
    {
        TQELForm& f = *form;
        if (f.ModelClass <= 2 && element != 0)
            return;
        if (f.ModelClass == 1)
            f.ItemStore.ItemValueText[static_cast<size_t>(code) + 1] = text;
        else
            f.ItemStore2.ItemValueText[static_cast<size_t>(50 * element + function) + 1] = text;
    }
    void SetVoltText(int element, const std::string& text) { SetValueText(0, 0, element, text); }
    void SetCurrentText(int element, const std::string& text) { SetValueText(3, 8, element, text); }

    // The harmonics formula in the cache of the class laid out (0 FUND, 1 TOT).
    void SetThdFormula(int formula) { *form->SettingEntry(Setting::SentThdMode) = formula; }

    // A harmonics reply polled for `element`, through the serial path's handler.
    void HarmonicsReply(int element, const std::vector<std::string>& volt,
                        const std::vector<std::string>& current)
    {
        TQELForm& f = *form;
        f.WaveElement = element;
        f.ReplyRejected = 0;
        f.ExchangeState.ReplyText =
            sim::HarmonicsReplyOfTexts(f.ModelClass, f.ModelClass >= 3 ? element : 0, volt, current);
        f.ProcessHarmonicsReply();
    }

    // A waveform block of `element` as the serial path holds it, decoded and drawn.
    void WaveformReply(int element, const std::vector<uint16_t>& volt, const std::vector<uint16_t>& current)
    {
        TQELForm& f = *form;
        const int cls = f.ModelClass;
        const int part = cls >= 3 ? element : 0;
        std::string block = sim::WaveBlock(cls, part, true, volt, sim::Link::Serial) +
                            sim::WaveBlock(cls, part, false, current, sim::Link::Serial) + "\r\n";
        std::copy(block.begin(), block.end(), f.ExchangeState.ReplyBuffer.begin());
        f.ExchangeState.ReplyLength = static_cast<int>(block.size());
        f.WaveElement = element;
        f.ProcessWaveformReply();
    }

    static std::vector<double> Heights(TChart* chart)
    {
        std::vector<double> heights;
        for (int i = 0; i < chart->Series(0)->Count(); ++i)
            heights.push_back(chart->Series(0)->YValue(i));
        return heights;
    }
};
