#pragma once

#include <cstdint>
#include <map>

#include "engine/core/SerialXMLClass.h"

namespace Petalwick {

// The purchases of the build-an-item shop, by shop key (case-sensitive).
class ShopInfo : public KavellEngine::SerialXMLClass {
public:
    // The two slot choices of one shop item. Only the choices are saved: the limits come from the
    // shop's definition each time the shop sets a status.
    class BuyStatus : public KavellEngine::SerialXMLClass {
    public:
        BuyStatus() = default;
        BuyStatus(int32_t num1, int32_t num2, int32_t limit1, int32_t limit2)
            : m_num1(num1), m_num2(num2), m_Limit1(limit1), m_Limit2(limit2)
        {
        }

        bool Write(KavellEngine::XmlNode& element) override;
        bool Read(const KavellEngine::XmlNode& element) override;

        // Not valid: nothing bought.
        bool IsValid() const { return !(m_num1 == -1 && m_num2 == -1); }
        // Moves the chosen slot one choice on or back, wrapping round its limit. A slot without a
        // positive limit has no choices and stays as it is.
        void Step(bool firstSlot, bool forward);

        int32_t m_num1 = -1;
        int32_t m_num2 = -1;
        int32_t m_Limit1 = 0;
        int32_t m_Limit2 = 0;
    };

    bool Write(KavellEngine::XmlNode& element) override;
    bool Read(const KavellEngine::XmlNode& element) override;

    // A copy of the stored status; the empty status when the key has none.
    BuyStatus GetBuyStatus(const KavellEngine::String& key) const;
    void SetBuyStatus(const KavellEngine::String& key, int32_t num1, int32_t num2, int32_t limit1, int32_t limit2);

    std::map<KavellEngine::String, BuyStatus> m_BuyStatuses;
};

} // namespace Petalwick
