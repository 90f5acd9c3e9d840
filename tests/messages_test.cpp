/*
 * Captures stderr around a report and compares the whole text, so language, number and layout are
 * checked together.
 */
#include <cstdio>

#include "test_support.h"

using Messages = KiromTest;

TEST_F(Messages, ErrorLineInCurrentLanguageEndsWithStatusOne) {
    testing::internal::CaptureStderr();
    set_language(4);
    EXPECT_EQ(exit_status_of([] { report_error(Message::NoRoomForNodes); }), 1);
    // The literal is split after \xB4 because a hex escape takes every hex digit that follows, so
    // the e of espace would join it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     3 Message: Pas d\xB4" "espace pour plus de nodes.\n");
}

TEST_F(Messages, UnknownLanguageFallsBackToEnglishWithWarning) {
    testing::internal::CaptureStderr();
    set_language(2);
    set_language(7);
    report_warning(Message::SubmeshWithAdvancingFront);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Warning:     2 Message: Unknown language, set to the default, english\n"
              "\n\n Warning:    24 Message: Submesh and advancing front are not simultaneously supported.\n");
}
