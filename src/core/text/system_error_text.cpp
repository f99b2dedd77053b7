/*
 * Turns errno values and error codes into Dutch phrases for the user. Both overloads end in one
 * switch over errno constants; a number without a case there gets the message of the generic
 * category, so a caller receives a text whatever the number is.
 */
#include "core/text/system_error_text.hpp"

#include <cerrno>

namespace morvandel {

namespace {

// Null stands for "no Dutch phrase", so a caller must test it before building a string. The
// phrases are literals, so the pointer stays valid for the whole run.
const char* dutch_text(int errnum) {
    switch (errnum) {
        case EPERM:
            return "bewerking niet toegestaan";
        case ENOENT:
            return "bestand of map bestaat niet";
        case EIO:
            return "invoer- of uitvoerfout";
        case ENOMEM:
            return "onvoldoende geheugen";
        case EACCES:
            return "geen toegang";
        case EBUSY:
            return "apparaat of bestand is bezet";
        case EEXIST:
            return "bestaat al";
        case EXDEV:
            return "kan niet tussen bestandssystemen";
        case ENOTDIR:
            return "een deel van het pad is geen map";
        case EISDIR:
            return "is een map";
        case EINVAL:
            return "ongeldig argument";
        case ENFILE:
            return "te veel open bestanden in het systeem";
        case EMFILE:
            return "te veel open bestanden";
        case ETXTBSY:
            return "programmabestand is in gebruik";
        case EFBIG:
            return "bestand te groot";
        case ENOSPC:
            return "schijf vol";
        case EROFS:
            return "alleen-lezen bestandssysteem";
        case ENAMETOOLONG:
            return "bestandsnaam te lang";
        case ENOTEMPTY:
            return "map is niet leeg";
        case ELOOP:
            return "te veel niveaus van symbolische koppelingen";
        case EDQUOT:
            return "schijfquotum overschreden";
        default:
            return nullptr;
    }
}

}  // namespace

std::string system_error_text(int errnum) {
    if (const char* text = dutch_text(errnum)) return text;
    // The system's own text, as strerror gives it.
    return std::generic_category().message(errnum);
}

std::string system_error_text(const std::error_code& error) {
    // On POSIX both categories number their errors by errno. The same number in another category
    // means something else, so it must not reach the switch: ENOSPC of the system category gives
    // "schijf vol", while a foreign code keeps its own message.
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return system_error_text(error.value());
    return error.message();
}

}  // namespace morvandel
