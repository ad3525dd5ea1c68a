/*
 * Translates between a flat byte string and a session's seed and events, in both directions.
 * decode takes the seed from the front, then passes one Reader to decodeOne for each opcode, so
 * the next opcode starts where the last operand ended. Operands are folded into range by a
 * remainder, so no byte value is refused and the loop stops only when the input runs out. encode
 * walks the events and writes opcodes that lead back to them; it relies on the same key table,
 * byte order and ranges as the decoding side, so the two must change together.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <optional>

namespace fuzz {

namespace {

using session::Event;
using session::Kind;

// Holds a view, not a copy, so the bytes must outlive it. Reading past the end returns empty and
// leaves the position alone, which lets callers read several bytes in a row and test them
// afterwards.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool more() const { return at_ < bytes_.size(); }
    std::optional<std::uint8_t> byte() {
        if (!more()) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Any byte names a key, as the index wraps at the table's 16 entries: byte 18 gives entry 2, the
// plain left arrow.
std::optional<Key> commonKey(Reader& in) {
    const auto b = in.byte();
    if (!b) {
        return std::nullopt;
    }
    return CommonKeys[*b % CommonKeys.size()];
}

std::optional<Key> rawKey(Reader& in) {
    const auto low = in.byte();
    const auto high = in.byte();
    const auto shift = in.byte();
    if (!low || !high || !shift) {
        return std::nullopt;
    }
    // Joined as unsigned, then cast to signed with the same bits: 0xFF 0xFF becomes 65535 and then
    // -1. putKey takes the same steps backwards.
    const auto code = static_cast<std::uint16_t>(*low | (*high << 8));
    return Key{static_cast<std::int16_t>(code), static_cast<std::int16_t>(*shift % 8)};
}

// The modulus must not be zero, and must be at most 256 for each remainder to fit the result. With
// 60, byte 255 gives 15.
std::optional<std::uint8_t> operand(Reader& in, unsigned modulus) {
    const auto b = in.byte();
    if (!b) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*b % modulus);
}

// Decodes one opcode's events; false when the input ends inside it.
bool decodeOne(Op op, Reader& in, std::vector<Event>& out) {
    // The key has been read before the call, so a missing one only has to be passed on as false,
    // with nothing appended.
    const auto keyEvent = [&](Kind kind, std::optional<Key> key) {
        if (key) {
            session::append(out, {kind, key->code, key->shift});
        }
        return key.has_value();
    };
    const auto controlEvent = [&](Kind kind) {
        const auto c = operand(in, session::ControlCount);
        if (c) {
            session::append(out, {kind, *c});
        }
        return c.has_value();
    };
    switch (op) {
    case Op::Beats: {
        const auto n = in.byte();
        if (n) {
            session::append(out, {Kind::Beats, *n + 1});
        }
        return n.has_value();
    }
    case Op::Seconds: {
        const auto n = operand(in, 8);
        // The test of n in the condition skips the loop when the operand is missing. Because of
        // <=, operand 0 still gives one second, and 7 gives eight seconds, 512 beats.
        for (int s = 0; n && s <= *n; ++s) {
            session::append(out, {Kind::Beats, 64});
            session::append(out, {Kind::NextSecond});
        }
        return n.has_value();
    }
    case Op::KeyDown:
        return keyEvent(Kind::KeyDown, commonKey(in));
    case Op::KeyUp:
        return keyEvent(Kind::KeyUp, commonKey(in));
    case Op::RawKeyDown:
        return keyEvent(Kind::KeyDown, rawKey(in));
    case Op::RawKeyUp:
        return keyEvent(Kind::KeyUp, rawKey(in));
    case Op::Click:
        return controlEvent(Kind::Click);
    case Op::MouseDown:
        return controlEvent(Kind::MouseDown);
    case Op::MouseUp:
        return controlEvent(Kind::MouseUp);
    case Op::Press: {
        // One operand serves all three events, so press, release and click land on the same
        // control.
        const auto c = operand(in, session::ControlCount);
        if (c) {
            session::append(out, {Kind::MouseDown, *c});
            session::append(out, {Kind::MouseUp, *c});
            session::append(out, {Kind::Click, *c});
        }
        return c.has_value();
    }
    case Op::Choose: {
        const auto k = operand(in, 4);
        if (k) {
            session::append(out, {Kind::Choose, *k});
        }
        return k.has_value();
    }
    case Op::NextSecond:
        session::append(out, {Kind::NextSecond});
        return true;
    case Op::SetSecond: {
        const auto s = operand(in, 60);
        if (s) {
            session::append(out, {Kind::SetSecond, *s});
        }
        return s.has_value();
    }
    case Op::Draw: {
        const auto b0 = in.byte();
        const auto b1 = in.byte();
        const auto b2 = in.byte();
        if (!b0 || !b1 || !b2) {
            return false;
        }
        // Low byte first: 1, 2, 3 give 1 + 512 + 196608 = 197121. Three bytes stay within 24 bits,
        // so the value is not negative.
        session::append(out, {Kind::Draw, *b0 | (*b1 << 8) | (*b2 << 16)});
        return true;
    }
    case Op::Tap: {
        const auto key = commonKey(in);
        if (key) {
            session::append(out, {Kind::KeyDown, key->code, key->shift});
            // The release carries no shift state even when the press had one, as with the Ctrl
            // launch.
            session::append(out, {Kind::KeyUp, key->code, 0});
        }
        return key.has_value();
    }
    case Op::Beat:
        session::append(out, {Kind::Beats, 1});
        return true;
    }
    // decode's remainder keeps op among the sixteen enumerators, which all return above; this
    // answers for any other value.
    return false;
}

void put(std::vector<std::uint8_t>& out, Op op) {
    out.push_back(static_cast<std::uint8_t>(op));
}

// Code and shift must both match to use the two-byte common form: the left arrow alone is entry 2,
// with CtrlOnly entry 10. Any other pair takes the four-byte raw form, which keeps three bits of
// shift.
void putKey(std::vector<std::uint8_t>& out, Op common, Op raw, const Event& e) {
    const auto it = std::find_if(CommonKeys.begin(), CommonKeys.end(),
                                 [&](const Key& k) { return k.code == e.a && k.shift == e.b; });
    if (it != CommonKeys.end()) {
        put(out, common);
        out.push_back(static_cast<std::uint8_t>(it - CommonKeys.begin()));
        return;
    }
    const auto code = static_cast<std::uint16_t>(e.a);
    put(out, raw);
    out.push_back(static_cast<std::uint8_t>(code & 0xFF));
    out.push_back(static_cast<std::uint8_t>(code >> 8));
    out.push_back(static_cast<std::uint8_t>(e.b & 7));
}

} // namespace

session::Session decode(std::span<const std::uint8_t> bytes) {
    session::Session s;
    // Input shorter than eight bytes fills just the low bytes of the seed and leaves no events;
    // the minimum keeps subspan within the input.
    const std::size_t seedBytes = std::min<std::size_t>(8, bytes.size());
    for (std::size_t i = 0; i < seedBytes; ++i) {
        s.seed |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    Reader in(bytes.subspan(seedBytes));
    while (in.more()) {
        const auto op = static_cast<Op>(*in.byte() % OpCount);
        // No case appends before its operands are all read, so a cut-off event leaves nothing half
        // done and the earlier events stand.
        if (!decodeOne(op, in, s.events)) {
            break;
        }
    }
    return s;
}

// Control, option and second go out as one byte, unchecked, so they must already lie in decode's
// ranges: second 61 would come back as 1.
std::vector<std::uint8_t> encode(const session::Session& session) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(session.seed >> (8 * i)));
    }
    for (const Event& e : session.events) {
        switch (e.kind) {
        case Kind::Beats:
            // A Beats opcode holds at most 256, so 600 beats become 256, 256 and 88, stored as
            // 255, 255 and 87. A single beat takes the opcode without an operand; zero or less
            // writes nothing.
            for (std::int32_t left = e.a; left > 0;) {
                const std::int32_t n = std::min(left, 256);
                if (n == 1) {
                    put(out, Op::Beat);
                } else {
                    put(out, Op::Beats);
                    out.push_back(static_cast<std::uint8_t>(n - 1));
                }
                left -= n;
            }
            break;
        case Kind::KeyDown:
            putKey(out, Op::KeyDown, Op::RawKeyDown, e);
            break;
        case Kind::KeyUp:
            putKey(out, Op::KeyUp, Op::RawKeyUp, e);
            break;
        case Kind::Click:
        case Kind::MouseDown:
        case Kind::MouseUp:
            // Press, Tap and Seconds are not written back: a decoded Press returns as three
            // opcodes of two bytes each.
            put(out, e.kind == Kind::Click       ? Op::Click
                     : e.kind == Kind::MouseDown ? Op::MouseDown
                                                 : Op::MouseUp);
            out.push_back(static_cast<std::uint8_t>(e.a));
            break;
        case Kind::Choose:
            put(out, Op::Choose);
            out.push_back(static_cast<std::uint8_t>(e.a));
            break;
        case Kind::NextSecond:
            put(out, Op::NextSecond);
            break;
        case Kind::SetSecond:
            put(out, Op::SetSecond);
            out.push_back(static_cast<std::uint8_t>(e.a));
            break;
        case Kind::Draw:
            put(out, Op::Draw);
            out.push_back(static_cast<std::uint8_t>(e.a & 0xFF));
            out.push_back(static_cast<std::uint8_t>((e.a >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((e.a >> 16) & 0xFF));
            break;
        }
    }
    return out;
}

} // namespace fuzz
