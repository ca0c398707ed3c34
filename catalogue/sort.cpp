#include "sort.h"

#include "stringops.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

namespace catalogue {

namespace {

// Counts of ranks seen so far, to ask how many below a rank were seen.
class RankCounter
{
public:
    explicit RankCounter(std::size_t ranks)
        : m_tree(ranks + 1)
    {
    }
    void add(std::size_t rank)
    {
        for (std::size_t i = rank + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    std::uint32_t below(std::size_t rank) const
    {
        std::uint32_t count = 0;
        for (std::size_t i = rank; i > 0; i -= i & (~i + 1))
            count += m_tree[i];
        return count;
    }

private:
    std::vector<std::uint32_t> m_tree;
};

// Rows in a queue that turns: its front moves to its back. Turning costs one step per
// turn, not the queue's length.
class TurningQueue
{
public:
    void clear()
    {
        m_rows.clear();
        m_front = 0;
    }
    bool empty() const { return m_front == m_rows.size(); }
    void push(std::uint32_t row) { m_rows.push_back(row); }
    void turn(std::size_t times)
    {
        for (times %= m_rows.size() - m_front; times > 0; --times) {
            const std::uint32_t row = m_rows[m_front++];
            m_rows.push_back(row);
        }
    }
    auto begin() const { return m_rows.begin() + static_cast<std::ptrdiff_t>(m_front); }
    auto end() const { return m_rows.end(); }

private:
    std::vector<std::uint32_t> m_rows;
    std::size_t m_front = 0;
};

}

// Where the exchange sort puts equal names, without replaying its swaps (about n²/5 of them for
// mostly distinct names):
// - Pass t puts the t-th smallest name at row t. For a group of equal names that comes after k
//   smaller ones, only the first k passes can reorder it, and the smaller names move among
//   themselves alone: larger names never change what happens to smaller ones.
// - In each of those passes, a member of the group loses exactly one smaller name in front of
//   it. So a member with s smaller names before it in the original order reaches the front of
//   the group's rows at pass s, and from then on belongs to the group's leading run.
// - Each pass with a non-empty leading run moves the run's first member behind its last: the run
//   is a queue that turns once a pass and that members join at its back.
// The group's final order is that queue after k passes; between two joins it just turns.
void SortResultList(RowTable& rows, std::size_t n)
{
    std::vector<std::string_view> names(n);
    for (std::size_t row = 0; row < n; ++row)
        names[row] = rows.name(row);
    std::vector<std::uint32_t> byName(n);
    std::iota(byName.begin(), byName.end(), 0u);
    std::stable_sort(byName.begin(), byName.end(),
        [&](std::uint32_t a, std::uint32_t b) { return OrdinalCompare(names[a], names[b]) < 0; });

    // Rank of each row (equal names share one), and the first sorted position of each rank.
    std::vector<std::uint32_t> rank(n), rankStart;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || names[byName[k]] != names[byName[k - 1]])
            rankStart.push_back(static_cast<std::uint32_t>(k));
        rank[byName[k]] = static_cast<std::uint32_t>(rankStart.size() - 1);
    }
    rankStart.push_back(static_cast<std::uint32_t>(n));

    std::vector<std::uint32_t> smallerBefore(n);
    RankCounter seen(rankStart.size());
    for (std::size_t row = 0; row < n; ++row) {
        smallerBefore[row] = seen.below(rank[row]);
        seen.add(rank[row]);
    }

    std::vector<std::uint32_t> from(n);
    TurningQueue queue;
    for (std::size_t r = 0; r + 1 < rankStart.size(); ++r) {
        const std::uint32_t first = rankStart[r];
        // The group's members in their original order, which is byName's order within a rank.
        queue.clear();
        std::uint32_t lastJoin = 0;
        for (std::uint32_t k = first; k < rankStart[r + 1]; ++k) {
            const std::uint32_t joins = smallerBefore[byName[k]];
            if (!queue.empty())
                queue.turn(joins - lastJoin);
            lastJoin = joins;
            queue.push(byName[k]);
        }
        queue.turn(first - lastJoin);
        std::copy(queue.begin(), queue.end(), from.begin() + first);
    }
    rows.permute(from);
}

}
