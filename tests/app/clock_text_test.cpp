// The clock line's text: "MM/DD HH:MM:SS" and six spaces, in any locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "clock_text.h"

namespace {

// timegm reads the fields as UTC whatever TZ says, where mktime would apply the local zone. tm
// counts years from 1900 and months from 0, so February 2027 is stored as 127 and 1.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
	std::tm tm{};
	tm.tm_year = year - 1900;
	tm.tm_mon = month - 1;
	tm.tm_mday = day;
	tm.tm_hour = hour;
	tm.tm_min = minute;
	tm.tm_sec = second;
	return timegm(&tm);
}

class ClockTextTest : public ::testing::TestWithParam<const char *> {
protected:
	void SetUp() override
	{
		setenv("TZ", "UTC", 1);
		tzset();
		if (std::setlocale(LC_ALL, GetParam()) == nullptr)
			GTEST_SKIP() << "locale " << GetParam() << " is not installed";
	}
	// The locale belongs to the whole process, so it must not leak into later tests.
	void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(ClockTextTest, AlwaysTwentyCharactersOnTheTwentyFourHourClock)
{
	struct Case {
		std::time_t when;
		const char *text;
	};
	// Fourteen characters of date and time plus six spaces make twenty. The cases cover zero
	// padding, midnight as 00, the year's last second and a leap day.
	for (const Case &c :
	     {Case{Utc(2027, 2, 1, 9, 5, 3), "02/01 09:05:03      "}, Case{Utc(2027, 2, 1, 0, 0, 0), "02/01 00:00:00      "},
	      Case{Utc(2026, 12, 31, 23, 59, 59), "12/31 23:59:59      "},
	      Case{Utc(2028, 2, 29, 13, 0, 9), "02/29 13:00:09      "}}) {
		char buffer[kClockBufferSize];
		ASSERT_TRUE(FormatClockText(c.when, buffer));
		EXPECT_STREQ(buffer, c.text);
	}
}

INSTANTIATE_TEST_SUITE_P(Locales, ClockTextTest, ::testing::Values("C", "ja_JP.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"),
                         [](const auto &info) {
	                         // GoogleTest wants letters, digits and underscores in these names, so
	                         // ja_JP.UTF-8 becomes ja_JP_UTF_8.
	                         std::string name = info.param;
	                         for (char &ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

TEST(ClockText, LocalTimeFollowsTheTimeZone)
{
	setenv("TZ", "Asia/Tokyo", 1);
	tzset();
	char buffer[kClockBufferSize];
	// Tokyo is nine hours ahead of UTC, so 00:05:03 must come out as 09:05:03.
	ASSERT_TRUE(FormatClockText(Utc(2027, 2, 1, 0, 5, 3), buffer));
	EXPECT_STREQ(buffer, "02/01 09:05:03      ");
	setenv("TZ", "UTC", 1);
	tzset();
}

TEST(ClockText, TimeBeyondTheCalendarGivesNoText)
{
	// 2^62 seconds is about 146 billion years, more than the int tm_year can hold. The old content
	// shows that a failure also empties the buffer.
	char buffer[kClockBufferSize] = "stale";
	EXPECT_FALSE(FormatClockText(static_cast<std::time_t>(1) << 62, buffer));
	EXPECT_STREQ(buffer, "");
}

} // namespace
