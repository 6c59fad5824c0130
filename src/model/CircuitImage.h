// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The bytes of a circuit file together with where each item's record lies in them, section by
// section (elements, junctions, wires), so that two states of a circuit can be compared and one
// made from the other item by item.
struct CircuitImage {
    static constexpr std::size_t kSections = 3;
    static constexpr std::size_t kElements = 0;
    static constexpr std::size_t kJunctions = 1;
    static constexpr std::size_t kWires = 2;

    struct Record {
        std::int32_t ID;
        std::uint32_t Offset;
        std::uint32_t Size;
    };

    std::vector<std::uint8_t> Bytes;
    std::array<std::vector<Record>, kSections> Records;

    std::span<const std::uint8_t> Of(const Record& record) const {
        return {Bytes.data() + record.Offset, record.Size};
    }

    static constexpr std::uint32_t kNoMatch = UINT32_MAX;
    // For each record of to's section, whether from's record that match pairs with it is stored
    // alike. Runs of records that lie back to back in both are compared a span at a time.
    static std::vector<bool> Alike(const CircuitImage& from, const CircuitImage& to,
                                   std::size_t section, const std::vector<std::uint32_t>& match);
    // For each record of to's section, the index of from's record with the same identifier, or
    // kNoMatch. Quick where the two share a long start and end, as after a small edit.
    static std::vector<std::uint32_t> Match(const CircuitImage& from, const CircuitImage& to,
                                            std::size_t section);
};

// What turns one image into another: runs of the first one's records in order, and the records
// that differ, kept whole. Small when the two differ in a few items.
class ImagePatch {
  public:
    // The patch that makes target from base.
    static ImagePatch Between(const CircuitImage& base, const CircuitImage& target);
    // The patch that makes base again from made, which ApplyTo(base) gave, found from this
    // patch's runs instead of by comparing the two.
    ImagePatch Reverse(const CircuitImage& base, const CircuitImage& made) const;
    // Written over reuse, whose buffers are taken again.
    CircuitImage ApplyTo(const CircuitImage& base, CircuitImage reuse = {}) const;
    // What it holds, in bytes.
    std::size_t Size() const;
    // The indices, in the image it makes, of the section's records it holds whole.
    std::vector<std::uint32_t> OwnRecords(std::size_t section) const;

    // Made record by record, each section in the order of the image it makes: a record that
    // lies unchanged at index of the base, or one kept whole, taken from from.
    void Keep(std::size_t section, std::uint32_t index) { Add(section, false, index); }
    void Own(std::size_t section, const CircuitImage& from, const CircuitImage::Record& record);
    void ReserveOwn(std::size_t bytes) { own_.Bytes.reserve(bytes); }

  private:
    struct Piece {
        bool Own;  // records of the patch, otherwise of the base
        std::uint32_t First;
        std::uint32_t Count;
    };
    void Add(std::size_t section, bool own, std::uint32_t index);

    std::array<std::vector<Piece>, CircuitImage::kSections> pieces_;
    // The records that differ, in the order the pieces take them.
    CircuitImage own_;
};
