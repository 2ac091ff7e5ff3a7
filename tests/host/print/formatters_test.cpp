/*
 * Table-driven checks of the money, CPF/CNPJ and phone formatters. Each table feeds one
 * parameterised test, so a new case needs only a new row. Money can be rejected, and its cases
 * carry an optional result; the other two formatters give a text for every input listed, so theirs
 * carry a plain one.
 */
#include "print/layout/formatters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pdv::print {
namespace {

struct money_case {
  std::string input;
  std::optional<std::string> expected;  // nullopt: rejected
};

class format_money_test : public ::testing::TestWithParam<money_case> {};

TEST_P(format_money_test, formats_or_rejects) {
  auto [input, expected] = GetParam();
  auto formatted = format_money(input);
  if (expected) {
    // Stops the test here on a failure, because the next line dereferences the result.
    ASSERT_TRUE(formatted.ok()) << input;
    EXPECT_EQ(*formatted, *expected);
  } else {
    ASSERT_FALSE(formatted.ok()) << input << " gave " << *formatted;
    // Answered to the operator as "Unknown error": the message must not hold "error:".
    EXPECT_EQ(formatted.error().kind, error_kind::detailed);
    EXPECT_EQ(formatted.error().message.find("error:"), std::string::npos);
  }
}

// One or two decimals stay as written, and a whole number gains ".00". Longer fractions are
// rounded to two places, and the ties listed go to the even digit: 0.125 gives 0.12, 0.135 gives
// 0.14. 2147483647 is the highest whole number accepted here, and one more is rejected. A comma
// passes as a thousands separator in "1,234.5" but not in "12,34".
INSTANTIATE_TEST_SUITE_P(
    cases, format_money_test,
    ::testing::Values(money_case{"10", "R$10.00"}, money_case{"12.5", "R$12.5"},
                      money_case{"12.50", "R$12.50"}, money_case{"1234.567", "R$1,234.57"},
                      money_case{"0.125", "R$0.12"}, money_case{"0.135", "R$0.14"},
                      money_case{"9.995", "R$10.00"}, money_case{"-3", "-R$3.00"},
                      money_case{"-0.5", "-R$0.5"}, money_case{"1,234.5", "R$1,234.5"},
                      money_case{"1234567890", "R$1,234,567,890.00"},
                      money_case{"2147483647", "R$2,147,483,647.00"}, money_case{"12.0", "R$12.0"},
                      money_case{"12,34", std::nullopt}, money_case{"null", std::nullopt},
                      money_case{"1e21", std::nullopt}, money_case{".5", std::nullopt},
                      money_case{".", std::nullopt}, money_case{"1.2.3", std::nullopt},
                      money_case{"12.", std::nullopt}, money_case{"1.-5", std::nullopt},
                      money_case{"2147483648", std::nullopt}, money_case{"", std::nullopt},
                      money_case{"abc", std::nullopt}));

struct text_case {
  std::string input;
  std::string expected;
};

class format_cpf_or_cnpj_test : public ::testing::TestWithParam<text_case> {};
TEST_P(format_cpf_or_cnpj_test, formats) {
  EXPECT_EQ(format_cpf_or_cnpj(GetParam().input), GetParam().expected);
}
// Punctuation is dropped before the length decides: 11 digits take the CPF form, 14 the CNPJ form.
// "123.456.789-0a" also leaves 11 characters, but one is a letter, so it comes back stripped and
// ungrouped.
INSTANTIATE_TEST_SUITE_P(cases, format_cpf_or_cnpj_test,
                         ::testing::Values(text_case{"12345678901", "123.456.789-01"},
                                           text_case{"12.345.678/0001-90", "12.345.678/0001-90"},
                                           text_case{"12345678000190", "12.345.678/0001-90"},
                                           text_case{"1234567890", "1234567890"},
                                           text_case{"123.456.789-0a", "1234567890a"},
                                           text_case{"null", "null"}));

class format_phone_number_test : public ::testing::TestWithParam<text_case> {};
TEST_P(format_phone_number_test, formats) {
  EXPECT_EQ(format_phone_number(GetParam().input), GetParam().expected);
}
// Eleven digits are grouped 2-5-4 and ten 2-4-4. With its country code a number fits neither, so
// it only loses its spaces and hyphen and keeps the plus sign.
INSTANTIATE_TEST_SUITE_P(cases, format_phone_number_test,
                         ::testing::Values(text_case{"11987654321", "(11) 98765-4321"},
                                           text_case{"(11) 3456-7890", "(11) 3456-7890"},
                                           text_case{"+55 11 98765-4321", "+5511987654321"},
                                           text_case{"123456789", "123456789"},
                                           text_case{"null", "null"}));

}  // namespace
}  // namespace pdv::print
