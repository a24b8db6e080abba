#pragma once
// Tests that compare result texts write them with "." and give the process's
// decimal mark back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "conversion/number_text.h"

namespace unitora {

class DotMarkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = DecimalMark();
        SetDecimalMark(".");
    }
    void TearDown() override { SetDecimalMark(saved_); }

private:
    std::string saved_;
};

} // namespace unitora
