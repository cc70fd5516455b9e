#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/text/format.h"
#include "toolkit/core/zelk.h"

/// The vertices and edges of a `Graph`. Both have identity and are shared between a graph and its callers.
namespace Zelk::ToolKit {

template <class TData = void>
class GraphVertex;
template <class TVertex, class TData = void>
class GraphEdge;

namespace GraphDetail {

/// A payload without a text form shows as nothing.
template <class T>
std::string PayloadText(const T& data) {
    if constexpr (
        std::is_scalar_v<T> || std::convertible_to<T, std::string_view> || requires { data.ToString(); } ||
        requires { ToString(data); }) {
        return Text::ToText(data);
    } else {
        return {};
    }
}

}  // namespace GraphDetail

/// The base of all vertex types.
template <>
class GraphVertex<void> : public std::enable_shared_from_this<GraphVertex<void>> {
public:
    /// A free label, which the graph's algorithms also write.
    int Tag = 0;

    virtual ~GraphVertex() = default;
    virtual void CopyData(const GraphVertex& vertex) {}
    virtual std::string ToString() const { return "{}:" + std::to_string(Tag); }

    /// A new directed edge from this vertex, which must be a `TVertex` too.
    template <class TVertex>
    std::shared_ptr<GraphEdge<TVertex>> To(std::shared_ptr<TVertex> vertex) {
        return std::make_shared<GraphEdge<TVertex>>(Self<TVertex>(), std::move(vertex), true);
    }
    template <class TVertex, class TData>
    std::shared_ptr<GraphEdge<TVertex, TData>> To(std::shared_ptr<TVertex> vertex, TData data) {
        return std::make_shared<GraphEdge<TVertex, TData>>(Self<TVertex>(), std::move(vertex), true, std::move(data));
    }

    /// A new undirected edge.
    template <class TVertex>
    std::shared_ptr<GraphEdge<TVertex>> Link(std::shared_ptr<TVertex> vertex) {
        return std::make_shared<GraphEdge<TVertex>>(Self<TVertex>(), std::move(vertex), false);
    }
    template <class TVertex, class TData>
    std::shared_ptr<GraphEdge<TVertex, TData>> Link(std::shared_ptr<TVertex> vertex, TData data) {
        return std::make_shared<GraphEdge<TVertex, TData>>(Self<TVertex>(), std::move(vertex), false, std::move(data));
    }

private:
    template <class TVertex>
    std::shared_ptr<TVertex> Self() {
        return {shared_from_this(), &dynamic_cast<TVertex&>(*this)};
    }
};

/// A vertex with a payload.
template <class TData>
class GraphVertex : public GraphVertex<> {
public:
    TData Data{};

    GraphVertex() = default;
    explicit GraphVertex(TData data) : Data(std::move(data)) {}

    GraphVertex& SetData(TData data) {
        Data = std::move(data);
        return *this;
    }
    void CopyData(const GraphVertex<>& vertex) override {
        if (const auto* other = dynamic_cast<const GraphVertex*>(&vertex)) Data = other->Data;
    }
    std::string ToString() const override { return "{" + GraphDetail::PayloadText(Data) + "}:" + std::to_string(Tag); }
};

/// The base of all edge types. Its ends and its direction never change.
template <class TVertex>
class GraphEdge<TVertex, void> {
public:
    using Vertex = std::shared_ptr<TVertex>;

    /// For a directed edge, the source and the target.
    const Vertex Vertex1;
    const Vertex Vertex2;
    int Tag = 0;

    GraphEdge(Vertex vertex1, Vertex vertex2, bool isDirected)
        : Vertex1(std::move(vertex1)), Vertex2(std::move(vertex2)), isDirected_(isDirected) {
        if (!Vertex1) throw ArgumentError("vertex1");
        if (!Vertex2) throw ArgumentError("vertex2");
        if (Vertex1 == Vertex2) throw ArgumentError("vertex1 cannot be the same as vertex2");
    }
    virtual ~GraphEdge() = default;

    bool IsDirected() const { return isDirected_; }
    /// Whether one can leave, or arrive at, the vertex by this edge.
    bool IsFrom(const Vertex& vertex) const { return vertex == Vertex1 || (!isDirected_ && vertex == Vertex2); }
    bool IsTo(const Vertex& vertex) const { return vertex == Vertex2 || (!isDirected_ && vertex == Vertex1); }

    /// Null if the vertex is neither end.
    Vertex GetOpposite(const Vertex& vertex) const {
        return vertex == Vertex1 ? Vertex2 : vertex == Vertex2 ? Vertex1 : nullptr;
    }
    Vertex operator[](const Vertex& vertex) const { return GetOpposite(vertex); }

    /// Equality by the ends, for callers. A graph compares edges by identity.
    virtual bool Equals(const GraphEdge& edge) const {
        const bool maySwap = !isDirected_ || !edge.isDirected_;
        return (Vertex1 == edge.Vertex1 && Vertex2 == edge.Vertex2) ||
               (maySwap && Vertex1 == edge.Vertex2 && Vertex2 == edge.Vertex1);
    }
    bool operator==(const GraphEdge& edge) const { return Equals(edge); }

    /// Never negative, and the same whichever end comes first.
    int GetHashCode() const {
        constexpr std::uint32_t kFactor = 33;
        const auto hash = [](const Vertex& vertex) { return static_cast<std::int32_t>(std::hash<Vertex>()(vertex)); };
        const auto [low, high] = std::minmax({hash(Vertex1), hash(Vertex2)});
        return (high ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(low) * kFactor)) & INT32_MAX;
    }

    virtual void CopyData(const GraphEdge& edge) {}
    virtual std::string ToString() const { return Describe({}); }

    /// A new edge the other way round.
    std::shared_ptr<GraphEdge> operator-() const { return Tagged<GraphEdge>(Vertex2, Vertex1, isDirected_); }

    /// A new edge like this one, with a payload.
    template <class TData>
    std::shared_ptr<GraphEdge<TVertex, TData>> WithData(TData data) const {
        return Tagged<GraphEdge<TVertex, TData>>(Vertex1, Vertex2, isDirected_, std::move(data));
    }

protected:
    template <class TEdge, class... Args>
    std::shared_ptr<TEdge> Tagged(Args&&... args) const {
        auto edge = std::make_shared<TEdge>(std::forward<Args>(args)...);
        edge->Tag = Tag;
        return edge;
    }

    std::string Describe(const std::string& payload) const {
        return "(" + Vertex1->ToString() + (isDirected_ ? " -> " : " -- ") + Vertex2->ToString() + payload +
               "):" + std::to_string(Tag);
    }

private:
    const bool isDirected_;
};

/// An edge with a payload.
template <class TVertex, class TData>
class GraphEdge : public GraphEdge<TVertex> {
public:
    TData Data;

    GraphEdge(std::shared_ptr<TVertex> vertex1, std::shared_ptr<TVertex> vertex2, bool isDirected, TData data = {})
        : GraphEdge<TVertex>(std::move(vertex1), std::move(vertex2), isDirected), Data(std::move(data)) {}

    GraphEdge& SetData(TData data) {
        Data = std::move(data);
        return *this;
    }
    void CopyData(const GraphEdge<TVertex>& edge) override {
        if (const auto* other = dynamic_cast<const GraphEdge*>(&edge)) Data = other->Data;
    }
    std::string ToString() const override { return this->Describe(" | " + GraphDetail::PayloadText(Data)); }

    std::shared_ptr<GraphEdge> operator-() const {
        return this->template Tagged<GraphEdge>(this->Vertex2, this->Vertex1, this->IsDirected(), Data);
    }
};

}  // namespace Zelk::ToolKit
