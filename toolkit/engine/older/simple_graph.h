#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <unordered_set>
#include <vector>

#include "engine/base/ordered_map.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// A light graph of nodes with payloads and one-way link lists, which groups linked nodes into clusters by a similarity
/// test. A node is removed by marking it invalid: every query ignores it at once, and `Cleanup` drops it.
template <class T>
class SimpleGraph {
public:
    class Node;
    using NodeRef = std::shared_ptr<Node>;
    using Cluster = std::vector<NodeRef>;

    class Node : public std::enable_shared_from_this<Node> {
    public:
        T Data;

        explicit Node(T data) : Data(std::move(data)) {}

        /// 0 for an invalid node, -1 for one in no cluster, else the cluster's number from 1.
        int GetCluster() const { return cluster_; }
        /// Makes an invalid node valid again.
        void SetCluster(int value) { cluster_ = value >= 1 ? value : -1; }
        bool Valid() const { return cluster_ != 0; }
        /// True changes nothing.
        void SetValid(bool value) {
            if (!value) cluster_ = 0;
        }

        /// The valid linked nodes, in the order linked.
        std::vector<NodeRef> Links() const {
            std::vector<NodeRef> valid;
            if (links_) std::ranges::copy_if(*links_, std::back_inserter(valid), &Node::IsValid);
            return valid;
        }
        int LinksCount() const { return links_ ? static_cast<int>(std::ranges::count_if(*links_, &Node::IsValid)) : 0; }
        int ClusterLinksCount() const {
            if (!links_) return 0;
            return static_cast<int>(std::ranges::count_if(
                *links_, [this](const NodeRef& node) { return node->Valid() && node->cluster_ == cluster_; }));
        }

        void Cleanup() {
            if (!links_) return;
            for (auto i = static_cast<std::ptrdiff_t>(links_->size()) - 1; i >= 0; --i) {
                if (!(*links_)[static_cast<std::size_t>(i)]->Valid()) links_->erase(links_->begin() + i);
            }
            if (links_->empty()) {
                links_.reset();
            } else {
                links_->shrink_to_fit();
            }
        }

        NodeRef Other(const NodeRef& prev, bool cluster_only = false) const {
            return FirstLink([&](const NodeRef& node) { return node != prev; }, cluster_only);
        }
        NodeRef Other(const std::unordered_set<NodeRef>& prev, bool cluster_only = false) const {
            return FirstLink([&](const NodeRef& node) { return !prev.contains(node); }, cluster_only);
        }
        NodeRef FindLink(const T& data) const {
            return FirstLink([&](const NodeRef& node) { return node->Data == data; }, false);
        }

        void AddLink(const NodeRef& node, bool bidirectional = false) {
            if (!node || node.get() == this || !node->Valid() || Holds(node)) return;
            if (!links_) links_.emplace();
            links_->push_back(node);
            if (bidirectional) node->AddLink(this->shared_from_this(), false);
        }
        void RemoveLink(const NodeRef& node, bool bidirectional = false) {
            if (!node || node.get() == this) return;
            if (links_) std::erase(*links_, node);
            if (bidirectional) node->RemoveLink(this->shared_from_this(), false);
        }

        bool LinkedTo(const NodeRef& node, bool self_linked = false) const {
            if (node.get() == this) return self_linked;
            if (!node || !node->Valid() || !links_) return false;
            return Holds(node);
        }
        template <std::ranges::input_range Nodes>
        bool LinkedToAny(const Nodes& nodes, bool self_linked = false) const {
            if (!links_) return false;
            for (const NodeRef& node : nodes) {
                if (node->Valid() && ((node.get() == this && self_linked) || Holds(node))) return true;
            }
            return false;
        }
        /// False for a sequence without a valid node.
        template <std::ranges::input_range Nodes>
        bool LinkedToAll(const Nodes& nodes, bool self_linked = false) const {
            if (!links_) return false;
            bool any = false;
            for (const NodeRef& node : nodes) {
                if (!node->Valid()) continue;
                if (!((node.get() == this && self_linked) || Holds(node))) return false;
                any = true;
            }
            return any;
        }

    private:
        static bool IsValid(const NodeRef& node) { return node->Valid(); }

        bool Holds(const NodeRef& node) const { return links_ && std::ranges::find(*links_, node) != links_->end(); }

        template <class Test>
        NodeRef FirstLink(const Test& test, bool cluster_only) const {
            if (!links_) return nullptr;
            for (const NodeRef& node : *links_) {
                if (node->Valid() && test(node) && (!cluster_only || node->cluster_ == cluster_)) return node;
            }
            return nullptr;
        }

        int cluster_ = -1;
        /// None until the first link, and again once `Cleanup` leaves it empty.
        std::optional<std::vector<NodeRef>> links_;
    };

    /// Told (seed, seed, clusters) when a cluster begins, whose still empty member list is then the last one.
    using SameAs = std::function<bool(const NodeRef&, const NodeRef&, const std::vector<Cluster>&)>;

    /// The valid nodes, in the order added.
    std::vector<NodeRef> Nodes() const {
        std::vector<NodeRef> valid;
        std::ranges::copy_if(nodes_, std::back_inserter(valid), [](const NodeRef& node) { return node->Valid(); });
        return valid;
    }
    int NodesCount() const {
        return static_cast<int>(std::ranges::count_if(nodes_, [](const NodeRef& node) { return node->Valid(); }));
    }

    NodeRef Add(T data) { return nodes_.emplace_back(std::make_shared<Node>(std::move(data))); }
    NodeRef Find(const T& data) const {
        const auto found =
            std::ranges::find_if(nodes_, [&](const NodeRef& node) { return node->Valid() && node->Data == data; });
        return found == nodes_.end() ? nullptr : *found;
    }

    void Cleanup() {
        for (auto i = static_cast<std::ptrdiff_t>(nodes_.size()) - 1; i >= 0; --i) {
            const NodeRef& node = nodes_[static_cast<std::size_t>(i)];
            if (node->Valid()) {
                node->Cleanup();
            } else {
                nodes_.erase(nodes_.begin() + i);
            }
        }
        nodes_.shrink_to_fit();
    }

    /// Where a walk should begin: the first node of the fewest links, or of the fewest links within its cluster.
    template <std::ranges::input_range Nodes>
    static NodeRef StartingNode(const Nodes& nodes, bool cluster_only = false) {
        NodeRef best;
        int bestDegree = 0;
        NodeRef alternative;
        int alternativeDegree = 0;
        for (const NodeRef& node : nodes) {
            if (!node->Valid()) continue;
            const int degree = cluster_only ? node->ClusterLinksCount() : node->LinksCount();
            if (!best || degree < bestDegree) {
                best = node;
                bestDegree = degree;
                if (degree == 0) return best;
            }
            if (!cluster_only) {
                const int clusterDegree = node->ClusterLinksCount();
                if (!alternative || clusterDegree < alternativeDegree) {
                    alternative = node;
                    alternativeDegree = clusterDegree;
                }
            }
        }
        if (!cluster_only && alternative && alternativeDegree < bestDegree) return alternative;
        return best;
    }

    /// Grows each cluster breadth first from a starting node. The result has a node per cluster, linked both ways
    /// where any members are. With `successive`, a new cluster begins where the last one last refused a node.
    SimpleGraph<Cluster> Clusterize(const SameAs& same_as, bool successive = true) {
        std::vector<Cluster> clusters;
        OrderedMap<NodeRef, bool> remaining;
        OrderedMap<NodeRef, bool> frontier;
        for (const NodeRef& node : Nodes()) {
            node->SetCluster(-1);
            remaining.emplace(node, true);
        }
        NodeRef seed = StartingNode(Keys(remaining));
        int k = 0;
        while (seed) {
            clusters.emplace_back();
            same_as(seed, seed, clusters);
            seed->SetCluster(++k);
            clusters.back().push_back(seed);
            remaining.erase(seed);
            frontier.erase(seed);
            NodeRef rejected;
            for (std::size_t i = 0; i < clusters.back().size(); ++i) {
                const NodeRef member = clusters.back()[i];
                for (const NodeRef& link : member->Links()) {
                    if (link->GetCluster() != -1) continue;
                    if (same_as(member, link, clusters)) {
                        link->SetCluster(k);
                        clusters.back().push_back(link);
                        remaining.erase(link);
                        frontier.erase(link);
                    } else if (successive) {
                        frontier.emplace(link, true);
                        rejected = link;
                    }
                }
            }
            if (remaining.empty()) break;
            // A refused node that a later member took in after all cannot begin the next cluster.
            seed = rejected && rejected->GetCluster() == -1 ? rejected : StartingNode(Keys(frontier));
            if (!seed) seed = StartingNode(Keys(remaining));
        }

        SimpleGraph<Cluster> result;
        for (const Cluster& cluster : clusters) result.Add(cluster);
        const std::vector<typename SimpleGraph<Cluster>::NodeRef> clusterNodes = result.Nodes();
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            for (const NodeRef& member : clusters[i]) {
                for (const NodeRef& link : member->Links()) {
                    clusterNodes[i]->AddLink(clusterNodes[static_cast<std::size_t>(link->GetCluster() - 1)], true);
                }
            }
        }
        return result;
    }

    SimpleGraph<Cluster> ClusterizeData(const std::function<bool(const T&, const T&)>& same_as,
                                        bool successive = true) {
        return Clusterize(
            [&](const NodeRef& a, const NodeRef& b, const std::vector<Cluster>&) { return same_as(a->Data, b->Data); },
            successive);
    }
    SimpleGraph<Cluster> ClusterizeData(
        const std::function<bool(const T&, const T&, const std::vector<Cluster>&)>& same_as, bool successive = true) {
        return Clusterize([&](const NodeRef& a, const NodeRef& b,
                              const std::vector<Cluster>& clusters) { return same_as(a->Data, b->Data, clusters); },
                          successive);
    }

private:
    static std::vector<NodeRef> Keys(const OrderedMap<NodeRef, bool>& set) {
        std::vector<NodeRef> keys;
        for (const auto& [node, unused] : set) keys.push_back(node);
        return keys;
    }

    std::vector<NodeRef> nodes_;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
