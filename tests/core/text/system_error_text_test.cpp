/*
 * Checks that errno values come out as Dutch text, whether passed as a plain int or inside a
 * std::error_code. The first test runs a table of translated values through both forms; the second
 * covers the fallback, where an error without a translation keeps the message of its own source.
 * For an error_code the category counts as much as the number, since one number can mean different
 * things in different categories.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>

#include "core/text/system_error_text.hpp"

using namespace morvandel;

TEST(SystemErrorText, CommonErrorsAreDutch) {
    struct Case {
        int errnum;
        const char* text;
    };
    const Case cases[] = {
        {EISDIR, "is een map"},
        {EACCES, "geen toegang"},
        {EPERM, "bewerking niet toegestaan"},
        {ENOENT, "bestand of map bestaat niet"},
        {ENOTDIR, "een deel van het pad is geen map"},
        {ENAMETOOLONG, "bestandsnaam te lang"},
        {ELOOP, "te veel niveaus van symbolische koppelingen"},
        {ENOSPC, "schijf vol"},
        {EROFS, "alleen-lezen bestandssysteem"},
        {EEXIST, "bestaat al"},
        {EBUSY, "apparaat of bestand is bezet"},
        {ETXTBSY, "programmabestand is in gebruik"},
        {EMFILE, "te veel open bestanden"},
        {ENFILE, "te veel open bestanden in het systeem"},
        {EIO, "invoer- of uitvoerfout"},
        {EDQUOT, "schijfquotum overschreden"},
        {EINVAL, "ongeldig argument"},
        {EXDEV, "kan niet tussen bestandssystemen"},
        {ENOMEM, "onvoldoende geheugen"},
        {EFBIG, "bestand te groot"},
        {ENOTEMPTY, "map is niet leeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.errnum));
        EXPECT_EQ(system_error_text(c.errnum), c.text);
        EXPECT_NE(system_error_text(c.errnum), std::strerror(c.errnum));
        // On POSIX systems both categories carry errno values, so the translation must not depend
        // on which of the two is given.
        EXPECT_EQ(system_error_text(std::error_code(c.errnum, std::generic_category())), c.text);
        EXPECT_EQ(system_error_text(std::error_code(c.errnum, std::system_category())), c.text);
    }
}

TEST(SystemErrorText, OtherErrorsKeepTheSystemsText) {
    // ENOTSOCK is not in the table above, so the system's text must come back unchanged.
    EXPECT_EQ(system_error_text(ENOTSOCK), std::strerror(ENOTSOCK));
    // An error of another category keeps its own message, though its value (1) is EPERM's.
    const std::error_code future = std::make_error_code(std::future_errc::future_already_retrieved);
    EXPECT_EQ(system_error_text(future), future.message());
}

