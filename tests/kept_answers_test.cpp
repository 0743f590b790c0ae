// The kept answers of the terminal's picture: found newest first, the oldest given up for a
// new one once all places are taken.
#include "platform/terminal/kept_answers.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Answer = std::pair<int, int>;  // the question, and which answer this is

TEST(KeptAnswers, NewestFirstAndTheOldestGoes) {
  KeptAnswers<Answer, 3> kept;
  auto for_question = [&](int q) {
    const Answer* a = kept.find([&](const Answer& a) { return a.first == q; });
    return a ? a->second : -1;
  };
  EXPECT_EQ(for_question(1), -1);
  kept.keep({1, 10});
  kept.keep({2, 20});
  kept.keep({1, 11});  // the same question again: the newer answer is found
  EXPECT_EQ(for_question(1), 11);
  EXPECT_EQ(for_question(2), 20);
  EXPECT_EQ(kept.keep({3, 30}).second, 30);  // takes the place of the oldest, {1, 10}
  EXPECT_EQ(for_question(1), 11);
  kept.keep({4, 40});  // and of {2, 20}
  EXPECT_EQ(for_question(2), -1);
  EXPECT_EQ(for_question(3), 30);
  EXPECT_EQ(for_question(4), 40);
  kept.clear();
  EXPECT_EQ(for_question(4), -1);
}

}  // namespace
