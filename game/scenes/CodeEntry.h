#pragma once

#include <cstdint>
#include <string>

namespace Petalwick {

// Digits typed on a code keypad (the freezer's panel, the phone of the two-stage code) up to a
// length; the display shows digit d of place n as frame d + 1 of "numbers_<n>".
class CodeEntry {
public:
    explicit CodeEntry(int32_t length) : m_Length(length) {}

    void SetLength(int32_t length) { m_Length = length; }
    int32_t GetLength() const { return m_Length; }
    // False when the display is full or the digit is not 0 to 9; nothing changes then.
    bool Type(int32_t digit);
    void Clear() { m_Entered.clear(); }
    bool IsFull() const { return GetTyped() >= m_Length; }
    int32_t GetTyped() const { return static_cast<int32_t>(m_Entered.size()); }
    const std::u16string& GetEntered() const { return m_Entered; }
    // An empty code never opens, even when nothing was typed: data without a code keeps the
    // lock shut instead of opening to a bare enter.
    bool Matches(std::u16string_view code) const { return !code.empty() && m_Entered == code; }

private:
    int32_t m_Length;
    std::u16string m_Entered;
};

// The two codes typed in turn on the phone: stage 0 takes three digits, stage 1 four; stage 2
// means both were entered. A wrong entry stays shown until it is cleared.
class TwoStageCode {
public:
    static constexpr int32_t kFirstLength = 3;
    static constexpr int32_t kSecondLength = 4;
    static constexpr int32_t kDone = 2;

    TwoStageCode(std::u16string first, std::u16string second)
        : m_First(std::move(first)), m_Second(std::move(second))
    {
    }

    int32_t GetStage() const { return m_Stage; }
    // False for a stage a save cannot hold; the stage is left as it was.
    bool SetStage(int32_t stage);
    // Types a digit; true when it completed a code and the stage moved on (the entry is
    // cleared then). False also when the digit is refused.
    bool Type(int32_t digit);
    bool TypeAccepted() const { return m_LastAccepted; }
    void Clear() { m_Entry.Clear(); }
    const CodeEntry& GetEntry() const { return m_Entry; }

private:
    std::u16string m_First;
    std::u16string m_Second;
    int32_t m_Stage = 0;
    CodeEntry m_Entry{kFirstLength};
    bool m_LastAccepted = false;
};

} // namespace Petalwick
