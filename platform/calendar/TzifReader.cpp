/*
 * Decodes a compiled time-zone file into transitions, local time types and an optional footer
 * rule. A header gives the counts from which the size of the data block after it follows; files
 * with a nonzero version hold a second header and block with 64-bit times, then a rule as text.
 * One reader is handed through all steps and its position is their only link, so the reads must
 * keep the order of the file. Data that does not fit the layout makes the whole parse fail.
 */
#include "platform/calendar/TzifReader.h"

#include <string_view>

namespace platform {

namespace {

// Unix time 0 counted from 0001-01-01.
constexpr std::int64_t kUnixEpochSeconds = 62'135'596'800;
constexpr std::size_t kHeaderSize = 44;

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Compares with the bytes left instead of adding to the position, so a huge count cannot wrap
    // around. The position never passes the end as long as callers of Take ask here first.
    bool Has(std::size_t count) const { return count <= bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }
    std::span<const std::uint8_t> Take(std::size_t count) {
        const auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

    // The bytes 00 00 0E 10 give 3600. At most eight bytes fit in the result.
    static std::uint64_t BigEndian(std::span<const std::uint8_t> bytes) {
        std::uint64_t value = 0;
        for (const std::uint8_t b : bytes) value = (value << 8) | b;
        return value;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct Header {
    char version = 0;
    std::uint64_t isUtCount = 0, isStdCount = 0, leapCount = 0, timeCount = 0, typeCount = 0, charCount = 0;
};

std::optional<Header> ReadHeader(ByteReader& reader) {
    if (!reader.Has(kHeaderSize)) return std::nullopt;
    const auto bytes = reader.Take(kHeaderSize);
    if (bytes[0] != 'T' || bytes[1] != 'Z' || bytes[2] != 'i' || bytes[3] != 'f') return std::nullopt;
    Header header;
    header.version = static_cast<char>(bytes[4]);
    // The order here is the order of the counts in the file, four bytes each from byte 20 on.
    std::uint64_t* const counts[6] = {&header.isUtCount, &header.isStdCount, &header.leapCount,
                                      &header.timeCount, &header.typeCount,  &header.charCount};
    for (std::size_t i = 0; i < 6; ++i) *counts[i] = ByteReader::BigEndian(bytes.subspan(20 + 4 * i, 4));
    return header;
}

std::int64_t ToEpochSeconds(std::uint64_t raw, std::size_t timeSize) {
    // Sign-extend the big-endian two's-complement value without signed overflow.
    std::int64_t unixSeconds = 0;
    if (timeSize == 4) {
        unixSeconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    } else {
        // For negative values the inverted bits fit a signed integer: all ones inverts to 0 and
        // gives -0 - 1 = -1.
        unixSeconds =
            raw >= (1ull << 63) ? -static_cast<std::int64_t>(~raw) - 1 : static_cast<std::int64_t>(raw);
    }
    // Keep far-off sentinels (the "big bang" marks) in range after moving the origin.
    constexpr std::int64_t kLimit = std::int64_t{1} << 60;
    if (unixSeconds > kLimit) return kLimit;
    if (unixSeconds < -kLimit) return -kLimit;
    return unixSeconds + kUnixEpochSeconds;
}

// Must match the layout exactly, as it also tells where the next header or the footer begins. With
// 4-byte times, 2 transitions, 2 types and 8 name characters take 8 + 2 + 12 + 8 = 30 bytes.
std::uint64_t BlockSize(const Header& header, std::size_t timeSize) {
    // Counts are 32-bit, so these products cannot overflow.
    return header.timeCount * timeSize + header.timeCount + header.typeCount * 6 + header.charCount +
           header.leapCount * (timeSize + 4) + header.isStdCount + header.isUtCount;
}

std::optional<ZoneData> ReadBlock(ByteReader& reader, const Header& header, std::size_t timeSize) {
    const std::uint64_t blockSize = BlockSize(header, timeSize);
    // Transitions refer to types by a single byte, hence the limit of 256, and lookups need at
    // least one type. The size check covers all the Take calls below.
    if (header.typeCount == 0 || header.typeCount > 256 || !reader.Has(blockSize)) return std::nullopt;
    ZoneData zone;
    const auto times = reader.Take(header.timeCount * timeSize);
    const auto indices = reader.Take(header.timeCount);
    const auto types = reader.Take(header.typeCount * 6);
    // Steps over the name characters, leap-second records and flags, which are not used, so that
    // the reader ends exactly behind the block.
    reader.Take(blockSize - header.timeCount * (timeSize + 1) - header.typeCount * 6);

    for (std::size_t i = 0; i < header.typeCount; ++i) {
        const auto raw = static_cast<std::uint32_t>(ByteReader::BigEndian(types.subspan(6 * i, 4)));
        const auto offset = static_cast<std::int32_t>(raw);
        // Real offsets stay within a day; more means a damaged file.
        if (offset <= -86'400 || offset >= 86'400) return std::nullopt;
        // Each record has six bytes: four for the offset, one for the daylight flag and one that
        // is not read here.
        zone.types.push_back({offset, types[6 * i + 4] != 0});
    }
    for (std::size_t i = 0; i < header.timeCount; ++i) {
        const std::int64_t at =
            ToEpochSeconds(ByteReader::BigEndian(times.subspan(i * timeSize, timeSize)), timeSize);
        // Lookups use a binary search, so times must rise strictly; equal ones are refused too.
        if (!zone.transitions.empty() && at <= zone.transitions.back()) return std::nullopt;
        // Checked once here because lookups use the index without a test of their own.
        if (indices[i] >= header.typeCount) return std::nullopt;
        zone.transitions.push_back(at);
        zone.transitionTypes.push_back(indices[i]);
    }
    return zone;
}

}  // namespace

std::optional<ZoneData> TzifReader::Parse(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const auto first = ReadHeader(reader);
    if (!first) return std::nullopt;
    // Files of version 0 end with this block and have no footer.
    if (first->version == 0) return ReadBlock(reader, *first, 4);

    // Newer files repeat the data with 64-bit times; the 32-bit copy may be left minimal, so skip it.
    const std::uint64_t legacySize = BlockSize(*first, 4);
    if (!reader.Has(legacySize)) return std::nullopt;
    reader.Take(legacySize);
    const auto second = ReadHeader(reader);
    if (!second) return std::nullopt;
    auto zone = ReadBlock(reader, *second, 8);
    if (!zone) return std::nullopt;

    // Footer: "\n" rule "\n"; an empty rule means none.
    if (!reader.Has(1) || reader.Take(1)[0] != '\n') return std::nullopt;
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + reader.Position(),
                          bytes.size() - reader.Position());
    const std::size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view rule = rest.substr(0, newline);
    if (!rule.empty()) {
        zone->footer = PosixTzRule::Parse(rule);
        // A rule that cannot be read fails the file; dropping it would silently freeze the last
        // offset for all later times.
        if (!zone->footer) return std::nullopt;
    }
    return zone;
}

}  // namespace platform
