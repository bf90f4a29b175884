#pragma once
// UsedCouponList: the coupon codes the player has redeemed (kept only in the cloud slot).

#include <array>
#include <string>

namespace hs {

class UsedCouponList {
public:
    static constexpr int MAX_COUPONS = 100;

    int m_iNumCoupons = 0;
    std::array<std::string, MAX_COUPONS> m_Coupons{};

    void SetValue(const UsedCouponList& value) {
        m_iNumCoupons = value.m_iNumCoupons;
        for (std::size_t i = 0; i < m_Coupons.size(); ++i)
            m_Coupons[i] = value.m_Coupons[i];
    }

    // The caller checks the capacity first; a full list ignores the code rather than
    // writing past its last entry.
    void UseCoupon(const std::string& coupon) {
        if (m_iNumCoupons < 0 || m_iNumCoupons >= MAX_COUPONS)
            return;
        m_Coupons[static_cast<std::size_t>(m_iNumCoupons)] = coupon;
        ++m_iNumCoupons;
    }

    friend bool operator==(const UsedCouponList&, const UsedCouponList&) = default;
};

} // namespace hs
