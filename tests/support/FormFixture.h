// A fresh main window per test, offscreen, with the message boxes recorded.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/Qel.h"
#include "support/MessageBoxes.h"

class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBoxes::Clear();
        form = std::make_unique<TQELForm>();
    }
    void TearDown() override
    {
        form.reset();
        MessageBoxes::Clear();
    }
    std::unique_ptr<TQELForm> form;
};
