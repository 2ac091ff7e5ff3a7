/*
 * Pins down how version texts are ordered, first through a table of pairs compared both as equals
 * and as unequals, then through the yes-or-no question of whether one is newer.
 */
#include <gtest/gtest.h>

#include "updater/version.h"

using pdv::updater::compare_versions;
using pdv::updater::is_newer;

struct version_case {
  const char* a;
  const char* b;
  // Has no value when either text is not a version that can be compared.
  std::optional<int> order;
};

TEST(version, compares_part_by_part_as_numbers) {
  const version_case cases[] = {
      {"0.0.1", "0.0.1", 0},
      {"0.0.2", "0.0.1", 1},
      {"0.0.10", "0.0.9", 1},  // as text "0.0.10" < "0.0.9"
      {"0.10.0", "0.9.9", 1},
      {"1.0.0", "0.99.99", 1},
      {"1.2", "1.2.0", 0},
      {"1.2.0.1", "1.2", 1},
      {"v1.2.3", "1.2.3", 0},
      {"0.0.1", "0.0.2", -1},
      {"1.2.3-beta", "1.2.3", std::nullopt},
      {"1..2", "1.2", std::nullopt},
      {"", "0.0.1", std::nullopt},
      {"1.a", "1.0", std::nullopt},
      {"-1.0", "1.0", std::nullopt},
      {"1.2.3.4.5", "1.2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(compare_versions(c.a, c.b), c.order);
  }
}

TEST(version, only_a_strictly_higher_version_is_newer) {
  EXPECT_TRUE(is_newer("0.0.2", "0.0.1"));
  EXPECT_FALSE(is_newer("0.0.1", "0.0.1"));
  EXPECT_FALSE(is_newer("0.0.0", "0.0.1"));
  // An unreadable version is not newer, so it cannot pass for an update.
  EXPECT_FALSE(is_newer("garbage", "0.0.1"));
}
