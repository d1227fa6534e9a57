/*
 * Translates between the service's AMF values and the app's records. Reading is lenient: a field
 * of the wrong kind becomes an empty text, a fallback number or an absent optional, and no error
 * is reported to the caller. The record readers are built from the small converters at the top,
 * and the list readers apply them element by element. Beats travel both ways, so a key changed in
 * beatToAmf() must change in beatFromAmf() too.
 */
#include "app/helpers/service/ServiceRecords.h"

#include <cmath>
#include <limits>

#include "protocol/amf/Reading.h"

namespace veltrino::app::service_records {
namespace {

// Accepts an AMF date or a plain number, both taken as milliseconds.
std::optional<DateTime> dateOf(const amf::Value& value) {
    double millis = 0;
    if (value.isDate()) {
        millis = value.asDate();
    } else if (value.isNumber()) {
        millis = value.asNumber();
    } else {
        return std::nullopt;
    }
    // NaN would slip through the size comparison, so finiteness is tested first. The limit keeps
    // llround within 64 bits and stays below 2^53, about 9.007e15, up to which a double holds
    // every whole number exactly.
    if (!std::isfinite(millis) || std::fabs(millis) > 9.0e15) return std::nullopt;
    return DateTime{static_cast<std::int64_t>(std::llround(millis))};
}

// Stricter than textOf(): a number is not turned into text but counts as absent, while an empty
// text counts as present.
std::optional<std::string> optionalText(const amf::Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

int smallIntegerOf(const amf::Value& value) {
    const std::int64_t n = integerOf(value);
    // A plain cast could turn 4294967297 into 1; a number outside the range of int gives 0
    // instead.
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(n);
}

}  // namespace

std::string textOf(const amf::Value& value) {
    if (value.isString()) return value.asString();
    // An id sent as a number, such as 42, becomes "42", so callers can treat both forms alike.
    if (const auto id = amf::readId(value)) return std::to_string(*id);
    return {};
}

std::int64_t integerOf(const amf::Value& value, std::int64_t fallback) {
    return amf::readId(value).value_or(fallback);
}

amf::Value beatToAmf(const BeatRecord& beat) {
    amf::Object record;
    record.add("type", beat.type);
    record.add("beat", beat.beat);
    // Absent optional fields are left out of the record, not sent as null, from here through
    // duration.
    if (beat.startDate)
        record.add("startDate", amf::Value::date(static_cast<double>(beat.startDate->millis)));
    if (beat.soundName) record.add("soundName", *beat.soundName);
    if (beat.glowStyle) record.add("glowStyle", *beat.glowStyle);
    if (beat.bgStyle) record.add("bgStyle", *beat.bgStyle);
    if (beat.stopDate) record.add("stopDate", amf::Value::date(static_cast<double>(beat.stopDate->millis)));
    if (beat.duration) record.add("duration", *beat.duration);
    return amf::Value(std::move(record));
}

amf::Value beatsToAmf(const BeatSequence& beats) {
    std::vector<amf::Value> list;
    list.reserve(beats.size());
    for (const BeatRecord& beat : beats) list.push_back(beatToAmf(beat));
    return amf::Value(amf::Array(std::move(list)));
}

BeatRecord beatFromAmf(const amf::Value& value) {
    BeatRecord beat;
    beat.type = textOf(value["type"]);
    beat.beat = smallIntegerOf(value["beat"]);
    beat.startDate = dateOf(value["startDate"]);
    beat.soundName = optionalText(value["soundName"]);
    beat.glowStyle = optionalText(value["glowStyle"]);
    beat.bgStyle = optionalText(value["bgStyle"]);
    beat.stopDate = dateOf(value["stopDate"]);
    // Otherwise duration stays absent, which differs from a duration of 0.
    if (value["duration"].isNumber()) beat.duration = value["duration"].asNumber();
    return beat;
}

BeatSequence beatsFromAmf(const amf::Value& value) {
    BeatSequence beats;
    if (!value.isArray()) return beats;
    // No element is filtered out, so the beats keep the count and order of the list;
    // gamesFromAmf() does skip elements.
    for (const amf::Value& element : value.asArray().dense) beats.push_back(beatFromAmf(element));
    return beats;
}

GameRecord gameFromAmf(const amf::Value& value) {
    GameRecord game;
    game.id = integerOf(value["id"]);
    game.p1uid = integerOf(value["p1uid"]);
    game.p2uid = integerOf(value["p2uid"]);
    game.p1username = textOf(value["p1username"]);
    game.p2username = textOf(value["p2username"]);
    game.p1fbid = textOf(value["p1fbid"]);
    game.p2fbid = textOf(value["p2fbid"]);
    game.p1name = textOf(value["p1name"]);
    game.p2name = textOf(value["p2name"]);
    game.p1firstname = textOf(value["p1firstname"]);
    game.p2firstname = textOf(value["p2firstname"]);
    game.p1icon = textOf(value["p1icon"]);
    game.p2icon = textOf(value["p2icon"]);
    game.p1lives = smallIntegerOf(value["p1lives"]);
    game.p2lives = smallIntegerOf(value["p2lives"]);
    // The fallback is 1, the first stage, because stageEndTarget() gives no end for 0 and
    // newBeatsPerTurn(0) would add no beats.
    game.gameStage = static_cast<int>(integerOf(value["gameStage"], 1));
    game.currentMaxBeats = smallIntegerOf(value["currentMaxBeats"]);
    game.beatsData = beatsFromAmf(value["beatsData"]);
    game.lastTurnById = integerOf(value["lastTurnById"]);
    // Read by truth: 0, null and false all mean a running game or an unclaimed prize.
    game.winnerId = amf::truthy(value["winnerId"]) ? integerOf(value["winnerId"]) : 0;
    game.claimedPrize = amf::truthy(value["claimedPrize"]);
    game.p1GameStageAdvanceSeen = smallIntegerOf(value["p1GameStageAdvanceSeen"]);
    game.p2GameStageAdvanceSeen = smallIntegerOf(value["p2GameStageAdvanceSeen"]);
    return game;
}

std::vector<GameRecord> gamesFromAmf(const amf::Value& value) {
    std::vector<GameRecord> games;
    if (!value.isArray()) return games;
    for (const amf::Value& element : value.asArray().dense) {
        // Anything but an object is skipped, so the result can be shorter than the list received.
        if (element.isObject()) games.push_back(gameFromAmf(element));
    }
    return games;
}

OpponentData userFromAmf(const amf::Value& value) {
    OpponentData user;
    user.uid = integerOf(value["uid"]);
    user.username = textOf(value["username"]);
    user.fbid = textOf(value["fbid"]);
    user.name = textOf(value["name"]);
    user.firstname = textOf(value["firstname"]);
    user.icon = textOf(value["icon"]);
    return user;
}

// Both fields stay optional, so a missing coin count can be told from 0. The date is kept as the
// text received and is not parsed here.
AccountRow accountRowFromAmf(const amf::Value& value) {
    AccountRow row;
    row.currentFreeCoins = amf::readId(value["currentFreeCoins"]);
    row.coinRegenStartDate = optionalText(value["coinRegenStartDate"]);
    return row;
}

}  // namespace veltrino::app::service_records
