#pragma once
// The table-choice request "choice_single_tb.jsp" and its answer singleTableAnswer, which comes in two
// forms that each caller reads its own way.
#include "platform/text/form.h"

#include <QString>
#include <optional>

namespace lt {

inline constexpr const char* kSingleTableEndpoint = "choice_single_tb.jsp";

struct SingleTableIds {
    int areaId = 0;
    int serialId = 0;
    bool operator==(const SingleTableIds&) const = default;
};

// Baccarat screen (selectSingle): Usid and Tbid.
FormFields selectSingleFields(const QString& usid, int tbid);
// Dragon-tiger screen and change-table windows (selectMulti): Tbid only.
FormFields selectMultiFields(int tbid);

// First form, "ok#<area>#<serial>": split at "#", nothing dropped; a missing or non-numeric id is 0.
// nullopt when piece 0 is not "ok".
std::optional<SingleTableIds> readSingleTableFirstForm(const QString& results);
// Second form, "ok^<area>#<serial>^": split at "^", the last piece dropped, piece 1 split at "#"; a
// non-numeric or missing id is 0. nullopt when piece 0 is not "ok" or the ids piece is missing.
std::optional<SingleTableIds> readSingleTableSecondForm(const QString& results);

}  // namespace lt
