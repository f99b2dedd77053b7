/*
 * Answers which kinds of relationship may run from one element type to another, out of one
 * constant table with a row per source type and a column per target type. A yes-or-no question
 * looks up the cell and searches it for the letter of the kind. The list questions put a fixed
 * list of candidates through that same test, so a kind they offer is one that
 * Model::add_relationship accepts for those types, and the order of the candidates becomes the
 * order of the answer. Nesting uses a shorter list and may move Aggregation to the front.
 */
#include "core/model/relationship_rules.hpp"

#include <algorithm>
#include <array>

namespace morvandel {

namespace {

// Generated from the ArchiMate relationship table; one row per source type, one cell per target type.
// Each cell holds the rule letters of the allowed kinds in alphabetical order.
constexpr std::array<std::array<std::string_view, kElementTypeCount>, kElementTypeCount> kAllowed = {{
    {{ // from Resource
        "cfgostv", "fiotv", "fiotv", "fortv", "o", "o",
        "o", "o", "o", "o", "o", "cfginorstv",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Capability
        "fotv", "cfgostv", "fotv", "fortv", "o", "o",
        "o", "o", "o", "o", "o", "cfgnorstv",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from ValueStream
        "fotv", "fotv", "cfgostv", "fortv", "o", "o",
        "o", "o", "o", "o", "o", "cfgnorstv",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from CourseOfAction
        "fotv", "fotv", "fotv", "cfgostv", "o", "o",
        "o", "o", "o", "o", "o", "cfgnorstv",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Process
        "o", "or", "or", "or", "cfgorstv", "cfgortv",
        "fotv", "fortv", "fotv", "fotv", "fotv", "acfgnorstv",
        "fotv", "fotv", "fotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Function
        "o", "or", "or", "or", "cfgortv", "cfgorstv",
        "fotv", "fortv", "fotv", "fotv", "fotv", "acfgnorstv",
        "fotv", "fotv", "fotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Event
        "o", "o", "o", "o", "fotv", "fotv",
        "cfgorstv", "fotv", "fotv", "fotv", "fotv", "acfgnorstv",
        "fotv", "fotv", "fotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "fot", "ao", "fot",
        "acfginorstv",
    }},
    {{ // from Service
        "o", "or", "or", "or", "fotv", "fotv",
        "fotv", "cfgorstv", "fotv", "fotv", "fotv", "acfgnorstv",
        "fotv", "fotv", "fotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Role
        "or", "or", "or", "or", "fiotv", "fiotv",
        "fiotv", "fiortv", "cfgostv", "fotv", "fotv", "acfginorstv",
        "fotv", "fotv", "cfgotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Collaboration
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fgiotv", "cfgiorstv", "fotv", "acfginorstv",
        "fotv", "fgiotv", "cfgiortv", "ao", "fotv", "fgortv",
        "cfgortv", "ao", "fgiotv", "fgiortv", "fgiortv", "cfgiortv",
        "fotv", "fotv", "fgiortv", "fgiotv", "aio", "aio",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Path
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fiotv", "fgiortv", "cfgostv", "acfginorstv",
        "fotv", "fiotv", "fiortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fgiotv", "fgiortv", "fgiortv", "fgiortv",
        "fotv", "fotv", "fgiortv", "fgiotv", "aio", "aio",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Grouping
        "cfgorstv", "cfgiorstv", "cfgiorstv", "cfgorstv", "cfgiorstv", "cfgiorstv",
        "cfgiorstv", "cfgiorstv", "cfgiorstv", "cfgiorstv", "cfgorstv", "acfginorstv",
        "cfgorstv", "cfgiorstv", "cfgiorstv", "acgors", "cfgorstv", "cfgorstv",
        "cfgorstv", "acgors", "cfgiorstv", "cfgiorstv", "cfgiorstv", "cfgiorstv",
        "cfgorstv", "cfgorstv", "cfgiorstv", "cfgiorstv", "acgiors", "acgiors",
        "cginors", "cgnos", "cgnos", "cgnors", "cgnors", "cgnors",
        "cgnors", "cgnos", "cgnos", "cfgiost", "acgors", "cfgorst",
        "acfginorstv",
    }},
    {{ // from Location
        "cgor", "cgor", "cgor", "cgor", "cfgiortv", "cfgiortv",
        "cfgiortv", "cfgiortv", "cfgiortv", "cfgiortv", "cfgortv", "acfginorstv",
        "cfgostv", "cfgiortv", "cfgiortv", "acgo", "cfgotv", "cfgortv",
        "cfgortv", "acgo", "cfgiortv", "cfgiortv", "cfgiortv", "cfgiortv",
        "cfgotv", "cfgotv", "cfgiortv", "cfgiortv", "acgio", "acgio",
        "cginor", "cgno", "cgno", "cgnor", "cgnor", "cgnor",
        "cgnor", "cgno", "cgno", "cgio", "cgo", "cgo",
        "acfginorstv",
    }},
    {{ // from BusinessActor
        "or", "or", "or", "or", "fiotv", "fiotv",
        "fiotv", "fiortv", "fiotv", "fotv", "fotv", "acfginorstv",
        "fotv", "cfgostv", "cfgiotv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from BusinessInterface
        "or", "or", "or", "or", "fotv", "fotv",
        "fotv", "fiotv", "fotv", "fotv", "fotv", "acfginorstv",
        "fotv", "fotv", "cfgostv", "ao", "fotv", "fotv",
        "fotv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from BusinessObject
        "or", "or", "or", "or", "o", "o",
        "o", "o", "o", "o", "o", "cgnors",
        "o", "o", "o", "cgos", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Product
        "or", "or", "or", "or", "fortv", "fortv",
        "fortv", "cfgortv", "fotv", "fortv", "fotv", "acfgnorstv",
        "fotv", "fotv", "fortv", "acgo", "cfgostv", "fortv",
        "fortv", "acgo", "fotv", "fortv", "fortv", "fortv",
        "fotv", "fotv", "fortv", "fotv", "acgo", "acgo",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from ApplicationComponent
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fotv", "fotv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "cfgorstv",
        "cfgortv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from ApplicationInterface
        "or", "or", "or", "or", "fotv", "fotv",
        "fotv", "fiortv", "fotv", "fotv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "fotv",
        "cfgostv", "ao", "fotv", "fotv", "fotv", "fotv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from DataObject
        "or", "or", "or", "or", "o", "o",
        "o", "o", "o", "o", "o", "cgnors",
        "o", "o", "o", "or", "o", "o",
        "o", "cgos", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Node
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fiotv", "fiortv", "fotv", "acfginorstv",
        "fotv", "fiotv", "fiortv", "ao", "fotv", "fortv",
        "fortv", "ao", "cfgiostv", "cfgiortv", "cfgiortv", "cfgiortv",
        "fotv", "fotv", "cfgiortv", "cfgiotv", "aio", "aio",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Device
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fotv", "fortv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fotv", "cfgostv", "cfgiortv", "cfgiortv",
        "fotv", "fotv", "fotv", "fotv", "aio", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from SystemSoftware
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fotv", "fortv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fotv", "fotv", "cfgiorstv", "cfgiortv",
        "fotv", "fotv", "fotv", "fotv", "aio", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from TechnologyInterface
        "or", "or", "or", "or", "fotv", "fotv",
        "fotv", "fiortv", "fotv", "fotv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "fotv",
        "fortv", "ao", "fotv", "fotv", "fotv", "cfgostv",
        "fotv", "fotv", "fotv", "fotv", "ao", "ao",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from CommunicationNetwork
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fortv", "fortv", "fortv", "acfginorstv",
        "fotv", "fortv", "fortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fortv", "fgortv", "fgiortv", "fgiortv",
        "cfgostv", "fotv", "fortv", "fortv", "aio", "ao",
        "nor", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from DistributionNetwork
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fiortv", "fiortv", "fortv", "acfginorstv",
        "fotv", "fiortv", "fiortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fgiortv", "fgiortv", "fgiortv", "fgiortv",
        "fotv", "cfgostv", "fgiortv", "fgiortv", "aio", "aio",
        "inor", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Equipment
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fotv", "fortv", "fotv", "acfginorstv",
        "fotv", "fotv", "fortv", "ao", "fotv", "fortv",
        "fortv", "ao", "fotv", "cfgortv", "cfgiortv", "cfgiortv",
        "fotv", "fotv", "cfgorstv", "fotv", "aio", "aio",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Facility
        "or", "or", "or", "or", "fiortv", "fiortv",
        "fiortv", "fiortv", "fiotv", "fiortv", "fotv", "acfginorstv",
        "fotv", "fiotv", "fiortv", "ao", "fotv", "fortv",
        "fortv", "ao", "cfgiotv", "cfgiortv", "cfgiortv", "cfgiortv",
        "fotv", "fotv", "cfgiortv", "cfgiostv", "aio", "aio",
        "ino", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "io", "o", "o",
        "acfginorstv",
    }},
    {{ // from Artifact
        "or", "or", "or", "or", "or", "or",
        "or", "or", "o", "or", "o", "cgnors",
        "o", "o", "or", "or", "o", "or",
        "or", "or", "o", "o", "or", "or",
        "o", "o", "o", "o", "cgors", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Material
        "or", "or", "or", "or", "or", "or",
        "or", "or", "o", "or", "o", "cgnors",
        "o", "o", "or", "or", "o", "or",
        "or", "or", "o", "or", "or", "or",
        "o", "o", "or", "o", "or", "cgors",
        "no", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Stakeholder
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "cgnos", "no", "no", "no", "no", "no",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Driver
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "cgnos", "no", "no", "no", "no",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Assessment
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "cgnos", "no", "no", "no",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Goal
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "cgnos", "no", "no",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Outcome
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnors",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "cgnos", "no",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Principle
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnors",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "cgnos",
        "no", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Requirement
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnors",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "nor", "nor", "nor",
        "cgnos", "no", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Meaning
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "no", "no", "no",
        "no", "cgnos", "no", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from Value
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "cgnos",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "o", "o", "o", "o", "o", "o",
        "no", "no", "no", "no", "no", "no",
        "no", "no", "cgnos", "o", "o", "o",
        "acfginorstv",
    }},
    {{ // from WorkPackage
        "or", "or", "or", "or", "or", "or",
        "fort", "or", "or", "or", "or", "acfgnorst",
        "or", "or", "or", "or", "or", "or",
        "or", "or", "or", "or", "or", "or",
        "or", "or", "or", "or", "or", "or",
        "nor", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "cfgost", "aor", "fort",
        "acfginorstv",
    }},
    {{ // from Deliverable
        "or", "or", "or", "or", "or", "or",
        "or", "or", "or", "or", "or", "cgnors",
        "or", "or", "or", "or", "or", "or",
        "or", "or", "or", "or", "or", "or",
        "or", "or", "or", "or", "or", "or",
        "nor", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "o", "cgos", "or",
        "acfginorstv",
    }},
    {{ // from Plateau
        "cgor", "cgor", "cgor", "cgor", "cgor", "cgor",
        "cfgort", "cgor", "cgor", "cgor", "cgor", "acfginorst",
        "cgor", "cgor", "cgor", "cgor", "cgor", "cgor",
        "cgor", "cgor", "cgor", "cgor", "cgor", "cgor",
        "cgor", "cgor", "cgor", "cgor", "cgor", "cgor",
        "inor", "no", "no", "cgnor", "cgnor", "nor",
        "cgnor", "no", "no", "fot", "ao", "cfgost",
        "acfginorstv",
    }},
    {{ // from Junction
        "fortv", "fiortv", "fiortv", "fortv", "fiortv", "fiortv",
        "fiortv", "fiortv", "fiortv", "fiortv", "fortv", "afinortv",
        "fortv", "fiortv", "fiortv", "aor", "fortv", "fortv",
        "fortv", "aor", "fiortv", "fiortv", "fiortv", "fiortv",
        "fortv", "fortv", "fiortv", "fiortv", "aior", "aior",
        "inor", "no", "no", "nor", "nor", "nor",
        "nor", "no", "no", "fiot", "aor", "fort",
        "acfginorstv",
    }},
}};

// The candidates for allowed_relationship_kinds, in the order in which the caller gets them back.
// That is not the order of the letters in a cell: Resource to Resource holds "cfgostv", but the
// answer runs Composition, Aggregation, Serving, Triggering, Flow, Specialization, Association.
// Access and Association carry a payload and stand here once each with a fixed one, so other
// payloads are not offered. A kind left out of this list could still pass relationship_allowed,
// but it would not be listed.
constexpr std::array<RelationshipType, 11> kAllCandidates = {
    RelationshipType(RelationshipKind::Composition),    RelationshipType(RelationshipKind::Aggregation),
    RelationshipType(RelationshipKind::Assignment),     RelationshipType(RelationshipKind::Realization),
    RelationshipType(RelationshipKind::Serving),        RelationshipType::make_access(AccessKind::Access),
    RelationshipType(RelationshipKind::Influence),      RelationshipType(RelationshipKind::Triggering),
    RelationshipType(RelationshipKind::Flow),           RelationshipType(RelationshipKind::Specialization),
    RelationshipType::make_association(false),
};

// The candidates for putting one element inside another, and the set that is_nesting_kind tests
// against. Serving, Influence, Triggering, Flow and Association are left out, so a cell with only
// their letters, such as "fotv" from Process to Role, yields no nesting kind. The switch in
// Model::find_nesting_relationship names the same six kinds and must change together with this
// list: a kind added only here would be offered for a nesting, while that search would still
// return nothing for it.
constexpr std::array<RelationshipType, 6> kNestingCandidates = {
    RelationshipType(RelationshipKind::Composition), RelationshipType(RelationshipKind::Aggregation),
    RelationshipType(RelationshipKind::Assignment),  RelationshipType(RelationshipKind::Realization),
    RelationshipType::make_access(AccessKind::Access), RelationshipType(RelationshipKind::Specialization),
};

}  // namespace

// The source picks the row and the target the column, so swapping them asks a different question:
// Process to BusinessObject holds "ao", BusinessObject to Process only "o". index_of must number
// the types in the order of the rows, Resource first and Junction last, and the cells within a row
// follow that order too. A new element type therefore needs its own row and also a cell at the
// same place in each existing row. A row that is one cell short still compiles, and its last cell
// is then empty and allows nothing.
std::string_view allowed_relationship_letters(ElementType source, ElementType target) {
    // The array index is not range-checked, so both arguments must be real members of ElementType.
    // The view refers to a string literal, which lives as long as the program, so a caller may
    // keep it.
    return kAllowed[index_of(source)][index_of(target)];
}

// The single test behind both the lists below and the checks in Model, so a change to the table
// reaches them together. A kind is allowed when its letter occurs in the cell. BusinessActor to
// Role holds "fiotv", so an Assignment, letter i, passes and a Composition, letter c, does not.
// Only the given direction is tested: Role to BusinessActor holds "fotv", and there the Assignment
// is refused.
bool relationship_allowed(RelationshipType kind, ElementType source, ElementType target) {
    // The search does not depend on the order of the letters, and an empty cell refuses every
    // kind.
    return allowed_relationship_letters(source, target).find(letter(kind)) != std::string_view::npos;
}

// Keeps the candidates that the table allows, in the order given and not in that of the cell.
// Taking a span lets the two constant lists, of eleven and six entries, share this code. The
// result holds copies, so a caller can reorder it, as nesting_relationship_kinds does, without
// touching the constants. When no candidate passes the vector is empty, and callers have to expect
// that.
std::vector<RelationshipType> allowed_kinds_for_pair(std::span<const RelationshipType> candidates,
                                                     ElementType source, ElementType target) {
    std::vector<RelationshipType> out;
    for (const auto& kind : candidates)
        if (relationship_allowed(kind, source, target)) out.push_back(kind);
    return out;
}

// Lists what may run from source to target, and nothing about the way back; for that the call is
// repeated with the types swapped. Process to BusinessObject, with "ao", gives Access and then
// Association. A Junction as target has all eleven letters in each row, so the whole candidate
// list comes back. BusinessActor to Role, with "fiotv", gives Assignment, Serving, Triggering,
// Flow, Association.
std::vector<RelationshipType> allowed_relationship_kinds(ElementType source, ElementType target) {
    return allowed_kinds_for_pair(kAllCandidates, source, target);
}

// Looks at the kind alone, so an Access with any payload counts, although the list holds only one
// form of it. The answer says nothing about element types: a nesting kind may still be refused for
// a given pair, which is for relationship_allowed to decide.
bool is_nesting_kind(RelationshipKind kind) {
    return std::any_of(kNestingCandidates.begin(), kNestingCandidates.end(),
                       [&](const RelationshipType& t) { return t.kind == kind; });
}

// The parent is the source and the child the target. BusinessActor in BusinessActor, with
// "cfgostv", gives Composition, Aggregation, Specialization; a Role in a BusinessActor, with
// "fiotv", gives Assignment alone. Kinds that run from child to parent are not found: a Role in a
// Process gives an empty list, although the cell from Role to Process does contain the i of
// Assignment. A caller that wants those has to ask again with the types swapped.
std::vector<RelationshipType> nesting_relationship_kinds(ElementType parent, ElementType child) {
    auto kinds = allowed_kinds_for_pair(kNestingCandidates, parent, child);
    // For these four parent types Aggregation goes ahead of Composition; any other parent keeps
    // the candidate order. This changes only the order, not which kinds are allowed, so
    // Composition is still in the list where the table permits it.
    const bool aggregates = parent == ElementType::Grouping || parent == ElementType::Location ||
                            parent == ElementType::Product || parent == ElementType::Plateau;
    if (aggregates) {
        // The kind searched for is built in the same way as the entry in kNestingCandidates, so
        // the two compare equal as whole values.
        auto it = std::find(kinds.begin(), kinds.end(), RelationshipType(RelationshipKind::Aggregation));
        // The check for the end is needed because one of these parents need not allow Aggregation
        // for each child. Product to Process holds "fortv" and leaves only Realization, and
        // Plateau to WorkPackage holds "fot" and leaves an empty list. Where it is present, the
        // rotation moves Aggregation to the front and shifts the kinds before it one place back,
        // in unchanged order. Grouping to Process goes from Composition, Aggregation, Assignment,
        // Realization, Specialization to Aggregation, Composition, Assignment, Realization,
        // Specialization. When Aggregation is already first, nothing moves.
        if (it != kinds.end()) std::rotate(kinds.begin(), it, it + 1);
    }
    return kinds;
}

}  // namespace morvandel
