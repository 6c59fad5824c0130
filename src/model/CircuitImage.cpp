// SPDX-License-Identifier: GPL-3.0-or-later
#include "CircuitImage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "Assert.h"
#include "CirStream.h"

namespace {

// Where the bytes of a and b from at on first differ; size when they do not. Eight bytes are
// compared at a time, and the first that differs is found from where their words differ.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t at,
                            std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= size; at += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            if (x != y) {
                return at + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            }
        }
    }
    while (at < size && a[at] == b[at]) {
        ++at;
    }
    return at;
}

}  // namespace

std::vector<std::uint32_t> CircuitImage::Match(const CircuitImage& from, const CircuitImage& to,
                                               std::size_t section) {
    const std::vector<Record>& a = from.Records[section];
    const std::vector<Record>& b = to.Records[section];
    std::vector<std::uint32_t> match(b.size(), kNoMatch);
    const std::size_t both = std::min(a.size(), b.size());
    std::size_t head = 0;
    while (head < both && a[head].ID == b[head].ID) {
        match[head] = static_cast<std::uint32_t>(head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < both - head && a[a.size() - 1 - tail].ID == b[b.size() - 1 - tail].ID) {
        match[b.size() - 1 - tail] = static_cast<std::uint32_t>(a.size() - 1 - tail);
        ++tail;
    }
    // What lies between is looked up by identifier.
    std::unordered_map<std::int32_t, std::uint32_t> inA;
    inA.reserve(a.size() - head - tail);
    for (std::size_t i = head; i < a.size() - tail; ++i) {
        inA.emplace(a[i].ID, static_cast<std::uint32_t>(i));
    }
    for (std::size_t j = head; j < b.size() - tail; ++j) {
        if (const auto it = inA.find(b[j].ID); it != inA.end()) {
            match[j] = it->second;
        }
    }
    return match;
}

std::vector<bool> CircuitImage::Alike(const CircuitImage& from, const CircuitImage& to,
                                      std::size_t section,
                                      const std::vector<std::uint32_t>& match) {
    const std::vector<Record>& a = from.Records[section];
    const std::vector<Record>& b = to.Records[section];
    std::vector<bool> alike(b.size(), false);
    // Records [first, last) of b, whose partners follow one another in a at the same distances:
    // each first difference marks its record, and the look goes on after it. Where every record
    // differs, as after moving everything, each is left at its first few bytes.
    const auto compare = [&](std::size_t first, std::size_t last) {
        const std::uint8_t* pa = from.Bytes.data() + a[match[first]].Offset;
        const std::uint8_t* pb = to.Bytes.data() + b[first].Offset;
        const std::uint32_t base = b[first].Offset;
        const std::size_t span = b[last - 1].Offset + b[last - 1].Size - base;
        std::size_t at = 0;
        for (std::size_t j = first; j < last;) {
            at = FirstDifference(pa, pb, at, span);
            // Every record that ends before the difference is alike; the one it lies in is not.
            while (j < last && b[j].Offset + b[j].Size - base <= at) {
                alike[j++] = true;
            }
            if (j < last) {
                at = b[j].Offset + b[j].Size - base;
                ++j;
            }
        }
    };
    for (std::size_t j = 0; j < b.size();) {
        if (match[j] == kNoMatch || a[match[j]].Size != b[j].Size) {
            ++j;
            continue;
        }
        // The run goes on while both sides go on record by record, each pair of one size.
        std::size_t end = j + 1;
        while (end < b.size() && match[end] == match[end - 1] + 1 &&
               a[match[end]].Size == b[end].Size &&
               a[match[end]].Offset == a[match[end - 1]].Offset + a[match[end - 1]].Size &&
               b[end].Offset == b[end - 1].Offset + b[end - 1].Size) {
            ++end;
        }
        compare(j, end);
        j = end;
    }
    return alike;
}

void ImagePatch::Add(std::size_t section, bool own, std::uint32_t index) {
    std::vector<Piece>& pieces = pieces_[section];
    if (!pieces.empty() && pieces.back().Own == own &&
        pieces.back().First + pieces.back().Count == index) {
        ++pieces.back().Count;
        return;
    }
    pieces.push_back({own, index, 1});
}

ImagePatch ImagePatch::Between(const CircuitImage& base, const CircuitImage& target) {
    std::array<std::vector<bool>, CircuitImage::kSections> alike;
    std::array<std::vector<std::uint32_t>, CircuitImage::kSections> match;
    std::size_t ownBytes = 0;
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        match[s] = CircuitImage::Match(base, target, s);
        alike[s] = CircuitImage::Alike(base, target, s, match[s]);
        for (std::size_t j = 0; j < target.Records[s].size(); ++j) {
            if (!alike[s][j]) {
                ownBytes += target.Records[s][j].Size;
            }
        }
    }
    // When most records differ, as after moving everything, growing as they come would copy
    // the patch's bytes several times over.
    ImagePatch patch;
    patch.own_.Bytes.reserve(ownBytes);
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        const auto& records = target.Records[s];
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (alike[s][j]) {
                patch.Add(s, false, match[s][j]);
            } else {
                patch.Own(s, target, records[j]);
            }
        }
    }
    return patch;
}

ImagePatch ImagePatch::Reverse(const CircuitImage& base, const CircuitImage& made) const {
    // Each record of base that a run of this patch carried over lies in made as it was; the
    // others are kept whole, as Between(made, base) would keep them.
    ImagePatch back;
    std::array<std::vector<std::uint32_t>, CircuitImage::kSections> at;
    std::size_t ownBytes = 0;
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        at[s].assign(base.Records[s].size(), CircuitImage::kNoMatch);
        std::uint32_t next = 0;
        for (const Piece& piece : pieces_[s]) {
            if (!piece.Own) {
                for (std::uint32_t k = 0; k < piece.Count; ++k) {
                    at[s][piece.First + k] = next + k;
                }
            }
            next += piece.Count;
        }
        WW_ASSERT(next == made.Records[s].size());
        for (std::size_t i = 0; i < base.Records[s].size(); ++i) {
            if (at[s][i] == CircuitImage::kNoMatch) {
                ownBytes += base.Records[s][i].Size;
            }
        }
    }
    back.own_.Bytes.reserve(ownBytes);
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        for (std::size_t i = 0; i < base.Records[s].size(); ++i) {
            if (const std::uint32_t j = at[s][i]; j != CircuitImage::kNoMatch) {
                back.Add(s, false, j);
            } else {
                back.Own(s, base, base.Records[s][i]);
            }
        }
    }
    return back;
}

void ImagePatch::Own(std::size_t section, const CircuitImage& from,
                     const CircuitImage::Record& record) {
    const std::span<const std::uint8_t> bytes = from.Of(record);
    own_.Records[section].push_back(
        {record.ID, static_cast<std::uint32_t>(own_.Bytes.size()), record.Size});
    own_.Bytes.insert(own_.Bytes.end(), bytes.begin(), bytes.end());
    Add(section, true, static_cast<std::uint32_t>(own_.Records[section].size() - 1));
}

CircuitImage ImagePatch::ApplyTo(const CircuitImage& base, CircuitImage image) const {
    // The signature and the lists' ends, then the runs of records.
    std::size_t size = 64;
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        for (const Piece& piece : pieces_[s]) {
            const auto& records = (piece.Own ? own_ : base).Records[s];
            const CircuitImage::Record& last = records[piece.First + piece.Count - 1];
            size += last.Offset + last.Size - records[piece.First].Offset;
        }
    }
    CirWriter w(std::move(image.Bytes));
    w.Reserve(size);
    w.WriteSignature();
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        w.WriteListBegin();
        std::vector<CircuitImage::Record>& records = image.Records[s];
        records.clear();
        for (const Piece& piece : pieces_[s]) {
            const CircuitImage& from = piece.Own ? own_ : base;
            const auto first = from.Records[s].begin() + piece.First;
            // Records of a run lie one after another, so each run is copied in one piece.
            const std::uint32_t start = first->Offset;
            const std::uint32_t end =
                (first + piece.Count - 1)->Offset + (first + piece.Count - 1)->Size;
            const auto at = static_cast<std::uint32_t>(w.Size());
            for (auto r = first; r != first + piece.Count; ++r) {
                records.push_back({r->ID, r->Offset - start + at, r->Size});
            }
            w.WriteRaw({from.Bytes.data() + start, end - start});
        }
        w.WriteListEnd();
    }
    image.Bytes = w.Take();
    return image;
}

std::vector<std::uint32_t> ImagePatch::OwnRecords(std::size_t section) const {
    std::vector<std::uint32_t> indices;
    std::uint32_t at = 0;
    for (const Piece& piece : pieces_[section]) {
        if (piece.Own) {
            for (std::uint32_t i = 0; i < piece.Count; ++i) {
                indices.push_back(at + i);
            }
        }
        at += piece.Count;
    }
    return indices;
}

std::size_t ImagePatch::Size() const {
    std::size_t size = own_.Bytes.size();
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        size += pieces_[s].size() * sizeof(Piece) +
                own_.Records[s].size() * sizeof(CircuitImage::Record);
    }
    return size;
}
