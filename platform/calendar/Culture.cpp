/*
 * Looks up one of a fixed set of cultures and applies its symbols and pattern through NumberText
 * and DateText. Those return nullopt for a format they reject; the two number formatters here turn
 * that into a logged error and a general-form text, so their callers get a string in either case.
 * Parsing passes nullopt on to the caller.
 */
#include "platform/calendar/Culture.h"

#include "platform/core/Log.h"

#include <array>
#include <mutex>
#include <set>

namespace platform {

namespace {

const std::array<Culture, 3>& AllCultures() {
    // Invariant() returns element 0, so that entry must stay first. The array is built on first
    // use and never changes, which keeps pointers to its elements valid.
    static const std::array<Culture, 3> cultures = {
        Culture("", {'.', ','}, {DatePattern::Order::MonthDayYear, '/', true, false, true}),
        Culture("en-US", {'.', ','}, {DatePattern::Order::MonthDayYear, '/', false, true, false}),
        Culture("de-DE", {',', '.'}, {DatePattern::Order::DayMonthYear, '.', true, false, true}),
    };
    return cultures;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "de_DE.UTF-8@euro" -> "de-de".
std::string NormalisedName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    std::string normalised;
    for (const char c : name) normalised += c == '_' ? '-' : Lower(c);
    return normalised;
}

// A bad format string sits in some piece of code that runs every frame: one error per string is enough.
bool FirstReportOf(std::string_view format, bool integer) {
    // The set is shared by all callers, so lookup and insertion happen under one lock. The prefix
    // keeps the two number kinds apart: "D4" is a valid integer format but an error for a double.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    const std::lock_guard lock(mutex);
    return reported.insert((integer ? "i:" : "f:") + std::string(format)).second;
}

}  // namespace

const Culture& Culture::Invariant() {
    return AllCultures()[0];
}

const Culture* Culture::Find(std::string_view name) {
    const std::string wanted = NormalisedName(name);
    if (wanted == "c" || wanted == "posix") return &Invariant();
    for (const Culture& culture : AllCultures()) {
        if (NormalisedName(culture.name_) == wanted) return &culture;
    }
    return nullptr;
}

std::string Culture::Format(double value, std::string_view format) const {
    if (auto text = NumberText::Format(value, format, numbers_)) return *std::move(text);
    if (FirstReportOf(format, false))
        Log::Error("Culture: unknown number format \"{}\" for a floating-point value", format);
    // An empty format is read as the general form, which is accepted for every value, so this
    // dereference has a value.
    return *NumberText::Format(value, "", numbers_);
}

std::string Culture::FormatInteger(std::int64_t value, std::string_view format) const {
    if (auto text = NumberText::FormatInteger(value, format, numbers_)) return *std::move(text);
    if (FirstReportOf(format, true)) Log::Error("Culture: unknown number format \"{}\" for an integer", format);
    return *NumberText::FormatInteger(value, "", numbers_);
}

std::optional<double> Culture::ParseNumber(std::string_view text) const {
    return NumberText::Parse(text, numbers_);
}

std::string Culture::FormatDateTime(DateTime moment) const {
    return DateText::Format(moment, dates_);
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
    return DateText::Parse(text, dates_);
}

}  // namespace platform
