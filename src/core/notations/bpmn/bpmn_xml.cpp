// The writer works from tables built once per call (the kind of each element, each node's
// enclosing pool, sub-process and lane, the flows by node and by scope), so a view of
// thousands of nodes is written in one pass, however deep its nodes nest. The ancestor tables
// are filled in one walk over the parents that marks each node once, so a parent cycle read
// from a file ends; sub-processes in sub-processes are written from a list of open scopes, not
// by recursion, since a file decides how deep they nest.

#include "core/notations/bpmn/bpmn_xml.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "core/paint/routing.hpp"
#include "core/text/convert.hpp"
#include "core/text/xml_escape.hpp"

namespace morvandel {

namespace {

// Relies on the enum order: the thirteen kinds from Task up to InclusiveGateway are the
// activities, events and gateways. A kind inserted between them becomes a flow node here, and
// flow_node_tag then needs a case for it.
bool is_flow_node(BpmnKind k) {
    return index_of(k) >= index_of(BpmnKind::Task) && index_of(k) <= index_of(BpmnKind::InclusiveGateway);
}

// The kind for a node that stores none of its own. Types without a BPMN form give none, which
// keeps their nodes out of the written document.
std::optional<BpmnKind> default_kind(ElementType type) {
    switch (type) {
        case ElementType::Process:
            return BpmnKind::Task;
        case ElementType::Event:
            return BpmnKind::IntermediateEvent;
        case ElementType::Role:
            return BpmnKind::Lane;
        case ElementType::Grouping:
            return BpmnKind::Group;
        case ElementType::BusinessActor:
            return BpmnKind::Pool;
        case ElementType::BusinessObject:
            return BpmnKind::DataObject;
        case ElementType::DataObject:
        case ElementType::Artifact:
            return BpmnKind::DataStore;
        case ElementType::Junction:
            return BpmnKind::ExclusiveGateway;
        default:
            return std::nullopt;
    }
}

// The default branch stands for the inclusive gateway, so callers must test is_flow_node first; a
// data object passed in would come out as a gateway.
std::string_view flow_node_tag(BpmnKind k) {
    switch (k) {
        case BpmnKind::Task:
            return "task";
        case BpmnKind::UserTask:
            return "userTask";
        case BpmnKind::ManualTask:
            return "manualTask";
        case BpmnKind::ServiceTask:
            return "serviceTask";
        case BpmnKind::ScriptTask:
            return "scriptTask";
        case BpmnKind::SubProcess:
            return "subProcess";
        case BpmnKind::CallActivity:
            return "callActivity";
        case BpmnKind::StartEvent:
            return "startEvent";
        case BpmnKind::IntermediateEvent:
            return "intermediateThrowEvent";
        case BpmnKind::EndEvent:
            return "endEvent";
        case BpmnKind::ExclusiveGateway:
            return "exclusiveGateway";
        case BpmnKind::ParallelGateway:
            return "parallelGateway";
        default:
            return "inclusiveGateway";
    }
}

// One relationship can yield two entries: read-write access becomes both a DataInput and a
// DataOutput.
enum class FlowKind { Sequence, Message, DataInput, DataOutput, Association };

struct FlowEntry {
    // Points into the model, so the document must stay unchanged while the writer works.
    const Relationship* relationship;
    FlowKind kind;
    Id from;  // data entries: the activity; others: the relationship's source
    Id to;    // data entries: the data; others: the relationship's target
};

// A process id with an optional enclosing sub-process.
struct Scope {
    std::string process;
    std::optional<Id> sub_process;
    // Only the innermost sub-process goes into the key. A task in sub-process B, itself inside A,
    // has the key "process_main/B" with B's id, which is enough because B has one scope of its
    // own.
    std::string key() const { return sub_process ? process + '/' + sub_process->to_string() : process; }
};

// Positions of the flow entries that touch one node.
struct NodeFlows {
    // The positions index flows_. Sequence flows fill incoming and outgoing, data entries fill
    // inputs and outputs under the activity's id; messages and associations are not recorded per
    // node.
    std::vector<std::size_t> incoming, outgoing, inputs, outputs;
};

// The constructor builds the lookup tables and run() turns them into text. It keeps references to
// the document and view, which must outlive it, and run() moves the text out, so a writer serves
// for one call.
class Writer {
public:
    Writer(const Document& document, const Diagram& view)
        : model_(document.model), view_(view), kinds_(collect_bpmn_kinds(view.nodes, document.model)) {
        // An estimate to limit reallocation, not a bound: 10 nodes and 5 connections reserve 256 +
        // 4000 + 1500 = 5756 bytes, and the string still grows when that is too little.
        out_.reserve(256 + view.nodes.size() * 400 + view.connections.size() * 300);
        // emplace keeps the first entry, so an element shown twice maps to its first node.
        // Comparing position_.at(element) with the loop index is how later loops recognise the
        // repeats.
        for (std::size_t i = 0; i < view.nodes.size(); ++i) position_.emplace(view.nodes[i].element, i);
        for (const Node& n : view.nodes)
            if (kind(n.element) == BpmnKind::Pool) pools_.push_back(n.element);
        pool_of_ = nearest_ancestors([&](const Id& a) { return kind(a) == BpmnKind::Pool; });
        // Pools are accepted too, so that a pool stops the search for a sub-process. The loop
        // below then turns those hits into none: a task in a pool that lies in a sub-process
        // belongs to the pool's process, not to the sub-process.
        sub_process_of_ = nearest_ancestors([&](const Id& a) {
            const auto k = kind(a);
            return k == BpmnKind::Pool || k == BpmnKind::SubProcess;
        });
        for (auto& sub : sub_process_of_)
            if (sub && kind(*sub) == BpmnKind::Pool) sub.reset();
        lane_of_ = nearest_ancestors([&](const Id& a) { return kind(a) == BpmnKind::Lane; });
        // Must follow the filling of pools_, which decides whether a Flow relationship can be a
        // message flow, and precede the scopes below, because process_id searches flows_ for data
        // outside the pools.
        collect_flows();
        // Only flow nodes count here. Data or a group outside the pools does not call for a main
        // process by itself, since process_id can place it in the first pool's process.
        for (const Node& n : view.nodes) {
            const auto k = kind(n.element);
            if (k && is_flow_node(*k) && !enclosing_pool(n.element)) {
                outside_pools_ = true;
                break;
            }
        }
        scopes_.reserve(view.nodes.size());
        for (std::size_t i = 0; i < view.nodes.size(); ++i) {
            const Node& n = view.nodes[i];
            const auto k = kind(n.element);
            if (!k || position_.at(n.element) != i) continue;
            Scope scope{process_id(n.element), enclosing_sub_process(n.element)};
            // These three are written elsewhere: pools as participants, lanes in lane sets and
            // messages at the top level. The rest become members of their scope, in node order.
            if (*k != BpmnKind::Pool && *k != BpmnKind::Lane && *k != BpmnKind::Message)
                members_[scope.key()].push_back(i);
            if (*k == BpmnKind::Lane && n.parent) lanes_of_[*n.parent].push_back(n.element);
            // A node inside a sub-process is left out of the lane's references, since its
            // sub-process is the one the lane refers to.
            if (is_flow_node(*k) && !scope.sub_process)
                if (const auto lane = nearest_lane(n.element)) lane_nodes_[*lane].push_back(n.element);
            scopes_.emplace(n.element, std::move(scope));
        }
        // A flow is written only between elements the document holds: no reference may name
        // a shape that is left out (a lane outside every pool, an annotation shape, the
        // contents of sub-processes nested in a cycle).
        const std::unordered_set<Id, IdHash> declared = find_declared();
        // Erasing shifts positions, so this has to come before the loop that stores indexes into
        // flows_. After the constructor flows_ must not change, or node_flows_, sequence_flows_
        // and associations_ would point at the wrong entries.
        std::erase_if(flows_, [&](const FlowEntry& f) { return !declared.count(f.from) || !declared.count(f.to); });
        for (auto& [lane, nodes] : lane_nodes_)
            std::erase_if(nodes, [&](const Id& n) { return !declared.count(n); });
        for (std::size_t i = 0; i < flows_.size(); ++i) {
            const FlowEntry& f = flows_[i];
            switch (f.kind) {
                case FlowKind::Sequence:
                    node_flows_[f.to].incoming.push_back(i);
                    node_flows_[f.from].outgoing.push_back(i);
                    break;
                case FlowKind::DataInput:
                    node_flows_[f.from].inputs.push_back(i);
                    break;
                case FlowKind::DataOutput:
                    node_flows_[f.from].outputs.push_back(i);
                    break;
                default:
                    break;
            }
            // A sequence flow is written in the scope of its source, also when its target lies in
            // another scope.
            if (f.kind == FlowKind::Sequence) {
                if (auto it = scopes_.find(f.from); it != scopes_.end())
                    sequence_flows_[it->second.key()].push_back(i);
            } else if (f.kind == FlowKind::Association) {
                // A message is defined outside the processes, so the other end picks the process:
                // an association from a message to a task is written with the task. Without a
                // message at the source, the source decides.
                const Id& end = kind(f.from) == BpmnKind::Message ? f.to : f.from;
                auto it = scopes_.find(end);
                associations_[it != scopes_.end() ? it->second.process : process_id(end)].push_back(i);
            }
        }
    }

    std::string run();

private:
    std::optional<BpmnKind> kind(const Id& element) const {
        auto it = kinds_.find(element);
        if (it == kinds_.end()) return std::nullopt;
        return it->second;
    }
    const Node* node(const Id& element) const {
        auto it = position_.find(element);
        return it == position_.end() ? nullptr : &view_.nodes[it->second];
    }
    // A view into the model's own string. It is empty for an element the model lacks, and
    // name_attribute then leaves the attribute out.
    std::string_view name_of(const Id& element) const {
        const Element* e = model_.element(element);
        return e ? std::string_view(e->name) : std::string_view();
    }

    // For each node (the first one of its element), the nearest ancestor that `wanted` accepts,
    // as a walk up the parents would find it, going round a parent cycle at most once. Each node
    // is marked once: a walk stops at a node already known, and every node it passed gets the
    // same answer (none of their parents was wanted, so each has its parent's answer).
    template <class Wanted>
    std::vector<std::optional<Id>> nearest_ancestors(Wanted wanted) const {
        const std::size_t count = view_.nodes.size();
        std::vector<std::optional<Id>> found(count);
        enum class Mark : std::uint8_t { Open, Walking, Done };
        std::vector<Mark> marks(count, Mark::Open);
        std::vector<std::size_t> path;
        for (std::size_t start = 0; start < count; ++start) {
            // Skips nodes already answered and repeats of an element. The entry of a repeat stays
            // empty, which does no harm because ancestor_in reads the table through position_, at
            // the first node.
            if (marks[start] != Mark::Open || position_.at(view_.nodes[start].element) != start) continue;
            std::optional<Id> answer;
            std::size_t at = start;
            path.clear();
            for (;;) {
                marks[at] = Mark::Walking;
                path.push_back(at);
                const std::optional<Id>& parent = view_.nodes[at].parent;
                if (!parent) break;
                if (wanted(*parent)) {
                    answer = *parent;
                    break;
                }
                auto next = position_.find(*parent);
                // The walk ends without an answer when the parent is not in the view, or when it
                // is on the current path, which means the parents form a cycle.
                if (next == position_.end() || marks[next->second] == Mark::Walking) break;
                if (marks[next->second] == Mark::Done) {
                    answer = found[next->second];
                    break;
                }
                at = next->second;
            }
            // Take task T in lane L in pool P, looking for pools. The walk passes T and L, meets
            // P, and stores P for both; a second task in L then stops at L and copies its answer.
            for (std::size_t p : path) {
                found[p] = answer;
                marks[p] = Mark::Done;
            }
        }
        return found;
    }
    // Returns a reference, so the answer for an unknown element is a static empty value that
    // outlives the call.
    const std::optional<Id>& ancestor_in(const std::vector<std::optional<Id>>& table, const Id& element) const {
        static const std::optional<Id> none;
        auto it = position_.find(element);
        return it == position_.end() ? none : table[it->second];
    }

    std::optional<Id> enclosing_pool(const Id& element) const { return ancestor_in(pool_of_, element); }
    std::optional<Id> enclosing_sub_process(const Id& element) const {
        return ancestor_in(sub_process_of_, element);
    }
    std::optional<Id> nearest_lane(const Id& element) const { return ancestor_in(lane_of_, element); }

    // Tries the sure answers first: the pool itself, then the enclosing pool, then the main
    // process for flow nodes and for views without pools. What remains, such as data outside the
    // pools, follows the first activity that reads or writes it, and goes to the first pool when
    // none does. So a data object read by a task outside the pools lands in process_main with that
    // task.
    std::string process_id(const Id& element) const {
        const auto k = kind(element);
        if (k == BpmnKind::Pool) return "process_" + element.to_string();
        if (const auto pool = enclosing_pool(element)) return "process_" + pool->to_string();
        if (k && is_flow_node(*k)) return "process_main";
        if (pools_.empty()) return "process_main";
        for (const FlowEntry& f : flows_)
            if ((f.kind == FlowKind::DataInput || f.kind == FlowKind::DataOutput) && f.to == element)
                return process_id(f.from);  // the activity: a flow node, so this ends at once
        return "process_" + pools_.front().to_string();
    }

    // An absent key gives a shared empty list instead of adding an entry. Callers keep pointers to
    // the result, which works because the tables no longer change once the constructor is done.
    static const std::vector<std::size_t>& entry(
        const std::unordered_map<std::string, std::vector<std::size_t>>& table, const std::string& key) {
        static const std::vector<std::size_t> none;
        auto it = table.find(key);
        return it == table.end() ? none : it->second;
    }
    const std::vector<std::size_t>& members(const Scope& scope) const { return entry(members_, scope.key()); }

    void collect_flows();
    std::unordered_set<Id, IdHash> find_declared() const;
    // Indentation grows with nesting up to a cap, so a deeply nested view stays linear in size.
    void line(int level) { out_.append(std::min(static_cast<std::size_t>(level) * 2, std::size_t{64}), ' '); }
    // An empty name writes nothing at all, not an empty attribute. Names are free text, so they
    // are escaped before they go between the quotes.
    void name_attribute(std::string_view name, std::string_view attribute = "name") {
        if (name.empty()) return;
        out_ += ' ';
        out_ += attribute;
        out_ += "=\"";
        append_escaped_xml(out_, name);
        out_ += '"';
    }
    // Coordinates are written as whole numbers. A 64-bit integer needs at most 20 characters with
    // its sign, so the buffer of 24 has room and the error code is not checked.
    void number(float v) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, round_saturating<long long>(v)).ptr;
        out_.append(buf, end);
    }
    // The prefix also keeps the id valid, because an XML ID may not begin with a digit and the
    // bare id could. References elsewhere must use the same prefix.
    void el(const Id& id) {
        out_ += "el_";
        out_ += id.to_string();
    }
    void rel(const Relationship& r) {
        out_ += "rel_";
        out_ += r.id.to_string();
    }
    // One edge of the process or collaboration, `<tag id sourceRef targetRef/>` (with the
    // relationship's name where `named`), kept as written for the diagram.
    void edge(std::string_view tag, const FlowEntry& f, bool named) {
        out_ += '<';
        out_ += tag;
        out_ += " id=\"";
        rel(*f.relationship);
        out_ += '"';
        if (named) name_attribute(f.relationship->name);
        out_ += " sourceRef=\"";
        el(f.from);
        out_ += "\" targetRef=\"";
        el(f.to);
        out_ += "\"/>\n";
        // write_edges draws only ids recorded here or by open_flow_node, so an edge in the diagram
        // has a counterpart in the semantic part.
        written_edges_.insert("rel_" + f.relationship->id.to_string());
    }

    void write_process(const std::string& id, const std::optional<Id>& pool, bool annotations);
    void write_lanes(const Id& parent, std::string_view tag, int level);
    // A flow node written up to its children: where its start tag ends and its children begin,
    // so closing it can turn a node without children into an empty element.
    struct OpenNode {
        std::string_view tag;
        int level;
        // Offsets into out_ and not pointers, because the string may reallocate while children are
        // added. `opened` lies just before the closing bracket of the start tag, `children` just
        // after its line break.
        std::size_t opened, children;
    };
    void write_flow_elements(const Scope& scope, int level);
    OpenNode open_flow_node(const Node& n, BpmnKind k, int level);
    void close_flow_node(const OpenNode& node);
    void write_scope_tail(const Scope& scope, int level);
    void write_shapes();
    void write_edges();

    const Model& model_;
    const Diagram& view_;
    BpmnKindMap kinds_;
    std::unordered_map<Id, std::size_t, IdHash> position_;
    std::unordered_map<Id, Scope, IdHash> scopes_;
    std::unordered_map<std::string, std::vector<std::size_t>> members_;  // node positions by scope key
    std::unordered_map<std::string, std::vector<std::size_t>> sequence_flows_;  // flow positions by scope key
    std::unordered_map<std::string, std::vector<std::size_t>> associations_;    // flow positions by process
    // The nearest pool, sub-process (none where a pool is nearer) and lane above each node, by
    // node position.
    std::vector<std::optional<Id>> pool_of_, sub_process_of_, lane_of_;
    std::unordered_map<Id, std::vector<Id>, IdHash> lanes_of_;           // lanes by parent, in node order
    std::unordered_map<Id, std::vector<Id>, IdHash> lane_nodes_;         // flow nodes by nearest lane
    std::unordered_map<Id, NodeFlows, IdHash> node_flows_;
    std::unordered_set<std::string> written_edges_;  // ids of flow elements an edge may show
    std::vector<Id> pools_;
    bool outside_pools_ = false;  // some flow node lies outside every pool
    // Other tables hold positions in this list, so its order and length are fixed once the
    // constructor has filtered it.
    std::vector<FlowEntry> flows_;
    std::unordered_set<Id, IdHash> written_;  // elements written in a process or the collaboration
    std::string out_;
};

// Sorts each connection into a flow kind by its relationship and the kinds of both ends.
// Connections whose relationship is gone, or with an end that has no BPMN kind, are dropped.
void Writer::collect_flows() {
    std::unordered_set<Id, IdHash> nesting;
    // A relationship expressed by nesting one node in another is already visible as containment,
    // so a connection for it is not written as a flow as well.
    for (const Node& n : view_.nodes)
        if (n.nesting) nesting.insert(*n.nesting);
    for (const Connection& c : view_.connections) {
        if (nesting.count(c.relationship)) continue;
        const Relationship* r = model_.relationship(c.relationship);
        if (!r) continue;
        const auto s = kind(r->source);
        const auto t = kind(r->target);
        if (!s || !t) continue;
        const RelationshipKind k = r->kind.kind;
        if (k == RelationshipKind::Access && is_flow_node(*s) &&
            (*t == BpmnKind::DataObject || *t == BpmnKind::DataStore)) {
            const AccessKind a = r->kind.access;
            // Anything but pure write access counts as reading. Read gives one input, write one
            // output, and read-write an input followed by an output; in each case `from` is the
            // activity, whichever way the data moves.
            if (a != AccessKind::Write) flows_.push_back({r, FlowKind::DataInput, r->source, r->target});
            if (a == AccessKind::Write || a == AccessKind::ReadWrite)
                flows_.push_back({r, FlowKind::DataOutput, r->source, r->target});
        } else if (k == RelationshipKind::Triggering && is_flow_node(*s) && is_flow_node(*t)) {
            flows_.push_back({r, FlowKind::Sequence, r->source, r->target});
        } else if (k == RelationshipKind::Flow && !pools_.empty()) {
            // Message flows are written inside the collaboration, which exists only when there are
            // pools. In a view without pools the same Flow relationship falls through to an
            // association.
            flows_.push_back({r, FlowKind::Message, r->source, r->target});
        } else {
            flows_.push_back({r, FlowKind::Association, r->source, r->target});
        }
    }
}

// The elements the document gives an id to, as `run` will write them: the pools (as
// participants), the messages, the lanes of the pools' lane sets, and the data, groups and
// flow nodes of the processes that are written and of the sub-processes written in them.
std::unordered_set<Id, IdHash> Writer::find_declared() const {
    // Mirrors what run and its helpers write without producing text. If a writer starts to include
    // or leave out a kind, this walk has to change with it, or references would name ids the
    // document does not hold.
    std::unordered_set<Id, IdHash> declared;
    std::vector<Id> holders;  // pools, then lanes, whose lanes are still to be walked
    for (const Id& pool : pools_) {
        declared.insert(pool);
        holders.push_back(pool);
    }
    // Starts from the pools, so a lane outside them is not reached. A lane is pushed only on its
    // first insertion, which keeps the walk finite.
    while (!holders.empty()) {
        const Id holder = holders.back();
        holders.pop_back();
        if (auto it = lanes_of_.find(holder); it != lanes_of_.end())
            for (const Id& lane : it->second)
                if (declared.insert(lane).second) holders.push_back(lane);
    }
    for (const Node& n : view_.nodes)
        if (kind(n.element) == BpmnKind::Message) declared.insert(n.element);

    std::vector<Scope> scopes;
    for (const Id& pool : pools_) scopes.push_back(Scope{"process_" + pool.to_string(), std::nullopt});
    // The same condition as in run, so process_main is searched exactly when it will be written.
    if (pools_.empty() || outside_pools_) scopes.push_back(Scope{"process_main", std::nullopt});
    while (!scopes.empty()) {
        const Scope scope = std::move(scopes.back());
        scopes.pop_back();
        for (std::size_t i : members(scope)) {
            const Id& element = view_.nodes[i].element;
            // Safe to dereference without a test, since only elements with a kind enter members_.
            const BpmnKind k = *kind(element);
            if (k != BpmnKind::DataObject && k != BpmnKind::DataStore && k != BpmnKind::Group && !is_flow_node(k))
                continue;
            // A sub-process opens its scope only when it is reached for the first time. Two
            // sub-processes that are each other's parent are members of each other's scopes alone,
            // so no process leads to them and they stay undeclared.
            if (declared.insert(element).second && k == BpmnKind::SubProcess)
                scopes.push_back(Scope{scope.process, element});
        }
    }
    return declared;
}

// The order matters in two ways. The schema puts the diagram after the root elements, and
// write_shapes and write_edges depend on written_ and written_edges_, which are filled while the
// collaboration and processes are written.
std::string Writer::run() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ +=
        "<definitions xmlns=\"http://www.omg.org/spec/BPMN/20100524/MODEL\" "
        "xmlns:bpmndi=\"http://www.omg.org/spec/BPMN/20100524/DI\" "
        "xmlns:dc=\"http://www.omg.org/spec/DD/20100524/DC\" "
        "xmlns:di=\"http://www.omg.org/spec/DD/20100524/DI\" id=\"definitions\" "
        "targetNamespace=\"urn:pellatorn-designer\" exporter=\"Morvandel\" exporterVersion=\"0.1.0\">\n";

    for (std::size_t i = 0; i < view_.nodes.size(); ++i) {
        const Node& n = view_.nodes[i];
        const auto k = kind(n.element);
        if (!k || position_.at(n.element) != i) continue;  // an element shown twice is defined once
        const std::string uuid = n.element.to_string();
        // Data stores, messages and categories are root elements in BPMN. Processes only refer to
        // them: a data store through a dataStoreReference, a group through its category value.
        if (*k == BpmnKind::DataStore) {
            out_ += "  <dataStore id=\"dataStore_" + uuid + "\"";
            name_attribute(name_of(n.element));
            out_ += "/>\n";
        } else if (*k == BpmnKind::Message) {
            out_ += "  <message id=\"el_" + uuid + "\"";
            name_attribute(name_of(n.element));
            out_ += "/>\n";
            written_.insert(n.element);
        } else if (*k == BpmnKind::Group) {
            out_ += "  <category id=\"category_" + uuid + "\"><categoryValue id=\"categoryValue_" + uuid + "\"";
            name_attribute(name_of(n.element), "value");
            out_ += "/></category>\n";
        }
    }

    if (!pools_.empty()) {
        out_ += "  <collaboration id=\"collaboration\">\n";
        for (const Id& pool : pools_) {
            out_ += "    <participant id=\"";
            el(pool);
            out_ += '"';
            name_attribute(name_of(pool));
            out_ += " processRef=\"process_" + pool.to_string() + "\"/>\n";
            written_.insert(pool);
        }
        // The main process needs a participant as well when it stands beside pools. It has no pool
        // to name it, so it takes the view's name.
        if (outside_pools_) {
            out_ += "    <participant id=\"participant_main\"";
            name_attribute(view_.name);
            out_ += " processRef=\"process_main\"/>\n";
        }
        for (const FlowEntry& f : flows_) {
            if (f.kind != FlowKind::Message) continue;
            out_ += "    ";
            edge("messageFlow", f, true);
        }
        out_ += "  </collaboration>\n";
    }

    // The last argument lets the notes be written once: by the first pool's process, or by
    // process_main when there are no pools. With two pools and loose tasks, three processes are
    // written and only the first holds the notes.
    for (std::size_t i = 0; i < pools_.size(); ++i)
        write_process("process_" + pools_[i].to_string(), pools_[i], i == 0);
    if (pools_.empty() || outside_pools_) write_process("process_main", std::nullopt, pools_.empty());

    out_ += "  <bpmndi:BPMNDiagram id=\"diagram\">\n";
    out_ += "    <bpmndi:BPMNPlane id=\"plane\" bpmnElement=\"";
    // The plane refers to the collaboration when there is one, since that covers all participants;
    // otherwise to the single process.
    out_ += pools_.empty() ? "process_main" : "collaboration";
    out_ += "\">\n";
    write_shapes();
    write_edges();
    out_ += "    </bpmndi:BPMNPlane>\n";
    out_ += "  </bpmndi:BPMNDiagram>\n";
    out_ += "</definitions>\n";
    // A member is not moved implicitly on return, so the move avoids copying the whole text. It
    // leaves out_ without its contents.
    return std::move(out_);
}

void Writer::write_process(const std::string& id, const std::optional<Id>& pool, bool annotations) {
    out_ += "  <process id=\"" + id + "\"";
    name_attribute(pool ? name_of(*pool) : std::string_view(view_.name));
    out_ += " isExecutable=\"false\">\n";
    // The lane set comes first because the schema wants it ahead of the flow elements.
    if (pool) write_lanes(*pool, "laneSet", 2);
    write_flow_elements(Scope{id, std::nullopt}, 2);
    if (annotations) {
        // Notes have no id of their own, so their index serves: "note_0", "note_1". write_shapes
        // builds the same ids from the same order. They are artifacts and therefore follow the
        // flow elements.
        for (std::size_t i = 0; i < view_.notes.size(); ++i) {
            out_ += "    <textAnnotation id=\"note_" + std::to_string(i) + "\"><text>";
            append_escaped_xml(out_, view_.notes[i].text);
            out_ += "</text></textAnnotation>\n";
        }
    }
    out_ += "  </process>\n";
}

// Each lane is listed under one parent, so the walk from a pool meets it at most once and ends.
void Writer::write_lanes(const Id& parent, std::string_view tag, int level) {
    // The lane sets from the outer one down to the one being written, each with the next lane
    // to write: a list rather than a recursion, since a file decides how deep lanes nest.
    struct LaneSet {
        const std::vector<Id>* lanes;
        std::string_view tag;
        int level;
        std::size_t next = 0;
    };
    std::vector<LaneSet> sets;
    // Writes the start tag and stacks the set, or writes nothing and returns false when the holder
    // has no lanes. The tag is part of the id: a pool's set becomes "laneSet_" and a lane's
    // "childLaneSet_", followed by the holder's id.
    auto open_set = [&](const Id& holder, std::string_view set_tag, int set_level) {
        auto found = lanes_of_.find(holder);
        if (found == lanes_of_.end()) return false;
        line(set_level);
        out_ += '<';
        out_ += set_tag;
        out_ += " id=\"";
        out_ += set_tag;
        out_ += '_' + holder.to_string() + "\">\n";
        sets.push_back(LaneSet{&found->second, set_tag, set_level});
        return true;
    };
    auto close_lane = [&](int lane_level) {
        line(lane_level);
        out_ += "  </lane>\n";
    };
    if (!open_set(parent, tag, level)) return;
    while (!sets.empty()) {
        LaneSet& set = sets.back();
        if (set.next == set.lanes->size()) {
            line(set.level);
            out_ += "</";
            out_ += set.tag;
            out_ += ">\n";
            sets.pop_back();
            // Popping a nested set leaves its holder's end tag still to write, with the
            // indentation of the set below it on the stack. For the pool's own set nothing is left
            // and the loop ends.
            if (!sets.empty()) close_lane(sets.back().level);  // the lane that holds the set
            continue;
        }
        const Id lane = (*set.lanes)[set.next++];
        // Copied because open_set may grow the vector, after which `set` no longer refers to a
        // valid entry.
        const int lane_level = set.level;
        line(lane_level);
        out_ += "  <lane id=\"";
        el(lane);
        out_ += '"';
        name_attribute(name_of(lane));
        out_ += ">\n";
        written_.insert(lane);
        if (auto refs = lane_nodes_.find(lane); refs != lane_nodes_.end()) {
            for (const Id& ref : refs->second) {
                line(lane_level);
                out_ += "    <flowNodeRef>";
                el(ref);
                out_ += "</flowNodeRef>\n";
            }
        }
        // With lanes inside it, the lane stays open until its child set is finished; without them
        // it is closed at once. The node references above must come first, as the schema places
        // them before childLaneSet.
        if (!open_set(lane, "childLaneSet", lane_level + 2)) close_lane(lane_level);
    }
}

Writer::OpenNode Writer::open_flow_node(const Node& n, BpmnKind k, int level) {
    const std::string_view tag = flow_node_tag(k);
    line(level);
    out_ += '<';
    out_ += tag;
    out_ += " id=\"";
    el(n.element);
    out_ += '"';
    name_attribute(name_of(n.element));
    written_.insert(n.element);

    // Both offsets are taken around the end of the start tag, so close_flow_node can tell whether
    // anything was added and where to cut.
    const std::size_t opened = out_.size();
    out_ += ">\n";
    const std::size_t children = out_.size();
    static const NodeFlows no_flows;
    auto nf = node_flows_.find(n.element);
    const NodeFlows& mine = nf == node_flows_.end() ? no_flows : nf->second;
    for (std::size_t i : mine.incoming) {
        const FlowEntry& f = flows_[i];
        line(level);
        out_ += "  <incoming>";
        rel(*f.relationship);
        out_ += "</incoming>\n";
    }
    for (std::size_t i : mine.outgoing) {
        const FlowEntry& f = flows_[i];
        line(level);
        out_ += "  <outgoing>";
        rel(*f.relationship);
        out_ += "</outgoing>\n";
    }
    // Only activities get data associations here. Access by an event or gateway leaves no id in
    // written_edges_, so no edge is drawn for it.
    if (is_bpmn_activity(k)) {
        const std::string uuid = n.element.to_string();
        bool property = false;
        for (std::size_t i : mine.inputs) {
            const FlowEntry& f = flows_[i];
            // An input association needs a target inside the activity, and one property serves all
            // inputs. Two data objects read by one task give one property and two associations
            // that point at it.
            if (!property) {
                line(level);
                out_ += "  <property id=\"property_" + uuid + "\" name=\"__targetRef_placeholder\"/>\n";
                property = true;
            }
            line(level);
            out_ += "  <dataInputAssociation id=\"";
            rel(*f.relationship);
            out_ += "_in\"><sourceRef>";
            el(f.to);
            out_ += "</sourceRef><targetRef>property_" + uuid + "</targetRef></dataInputAssociation>\n";
            // The suffix keeps the two halves of a read-write access apart, as ids must be unique
            // in the document. write_edges rebuilds the same id to find it.
            written_edges_.insert("rel_" + f.relationship->id.to_string() + "_in");
        }
        for (std::size_t i : mine.outputs) {
            const FlowEntry& f = flows_[i];
            line(level);
            out_ += "  <dataOutputAssociation id=\"";
            rel(*f.relationship);
            out_ += "_out\"><targetRef>";
            el(f.to);
            out_ += "</targetRef></dataOutputAssociation>\n";
            written_edges_.insert("rel_" + f.relationship->id.to_string() + "_out");
        }
    }
    return OpenNode{tag, level, opened, children};
}

void Writer::close_flow_node(const OpenNode& node) {
    // Nothing was written after the start tag, so its bracket and line break are cut off: a tag
    // ending in ">" becomes one ending in "/>". For a sub-process this happens only when its inner
    // scope wrote nothing either.
    if (out_.size() == node.children) {
        out_.resize(node.opened);
        out_ += "/>\n";
        return;
    }
    line(node.level);
    out_ += "</";
    out_ += node.tag;
    out_ += ">\n";
}

// Flow elements first and artifacts after them, each in its own order: the schema wants
// every flow element of a process or sub-process before its artifacts. A sub-process writes its
// own scope inside its element; the scopes still open wait on a list.
void Writer::write_flow_elements(const Scope& scope, int level) {
    struct Open {
        Scope scope;
        int level;
        const std::vector<std::size_t>* members;
        std::size_t next = 0;
        // Empty for the process scope, whose end tag write_process adds itself.
        std::optional<OpenNode> sub_process;  // the element this scope is written in
    };
    std::vector<Open> open;
    open.push_back(Open{scope, level, &members(scope), 0, std::nullopt});
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.members->size()) {
            // The tail goes out while the sub-process is still open, so its sequence flows and
            // groups land inside it. The open node is copied before pop_back destroys the entry
            // that holds it.
            write_scope_tail(top.scope, top.level);
            const std::optional<OpenNode> sub_process = top.sub_process;
            open.pop_back();
            if (sub_process) close_flow_node(*sub_process);
            continue;
        }
        const Node& n = view_.nodes[(*top.members)[top.next++]];
        const BpmnKind k = *kind(n.element);
        const std::string uuid = n.element.to_string();
        // Written as a pair: the object itself and a reference to it. The reference carries the
        // name and the "el_" id, so data associations and the shape point at the reference.
        if (k == BpmnKind::DataObject) {
            line(top.level);
            out_ += "<dataObject id=\"dataObject_" + uuid + "\"/>\n";
            line(top.level);
            out_ += "<dataObjectReference id=\"el_" + uuid + "\"";
            name_attribute(name_of(n.element));
            out_ += " dataObjectRef=\"dataObject_" + uuid + "\"/>\n";
            written_.insert(n.element);
        } else if (k == BpmnKind::DataStore) {
            line(top.level);
            out_ += "<dataStoreReference id=\"el_" + uuid + "\"";
            name_attribute(name_of(n.element));
            out_ += " dataStoreRef=\"dataStore_" + uuid + "\"/>\n";
            written_.insert(n.element);
        } else if (is_flow_node(k)) {
            const OpenNode node = open_flow_node(n, k, top.level);
            if (k != BpmnKind::SubProcess) {
                close_flow_node(node);
                continue;
            }
            // The inner scope keeps the process id and replaces the sub-process, giving the same
            // key the constructor used to file its members.
            Scope inner{top.scope.process, n.element};
            const std::vector<std::size_t>* inner_members = &members(inner);
            const int inner_level = top.level + 1;
            open.push_back(Open{std::move(inner), inner_level, inner_members, 0, node});  // `top` dangles now
        }
    }
}

// What follows the flow nodes of a scope: its sequence flows, its groups and, for a process,
// its associations.
void Writer::write_scope_tail(const Scope& scope, int level) {
    for (std::size_t i : entry(sequence_flows_, scope.key())) {
        line(level);
        edge("sequenceFlow", flows_[i], true);
    }
    // A second pass over the same members picks out the groups, as artifacts have to follow the
    // sequence flows.
    for (std::size_t i : members(scope)) {
        const Node& n = view_.nodes[i];
        if (kind(n.element) != BpmnKind::Group) continue;
        const std::string uuid = n.element.to_string();
        line(level);
        out_ += "<group id=\"el_" + uuid + "\" categoryValueRef=\"categoryValue_" + uuid + "\"/>\n";
        written_.insert(n.element);
    }
    // Associations are filed by process alone, so writing them for sub-processes too would repeat
    // the same ids.
    if (scope.sub_process) return;
    for (std::size_t i : entry(associations_, scope.process)) {
        line(level);
        edge("association", flows_[i], false);
    }
}

void Writer::write_shapes() {
    auto bounds = [&](const Rect& r) {
        out_ += "<dc:Bounds x=\"";
        number(r.min.x);
        out_ += "\" y=\"";
        number(r.min.y);
        out_ += "\" width=\"";
        number(r.width());
        out_ += "\" height=\"";
        number(r.height());
        out_ += "\"/>";
    };
    std::unordered_set<Id, IdHash> shaped;
    // Follows the drawing order and not node order, so shapes appear in the file in the order the
    // view paints them.
    for (const Id& id : view_.draw_order()) {
        const auto k = kind(id);
        const Node* n = node(id);
        // Only what the semantic part holds gets a shape, so no shape points at nothing; an
        // element shown twice gets one shape, at its first node.
        if (!k || !n || !written_.count(id) || !shaped.insert(id).second) continue;
        std::string_view extra;
        if (*k == BpmnKind::Pool)
            extra = " isHorizontal=\"true\"";
        else if (*k == BpmnKind::Lane)
            extra = " isHorizontal=\"true\"";
        else if (*k == BpmnKind::SubProcess)
            extra = " isExpanded=\"true\"";
        out_ += "      <bpmndi:BPMNShape id=\"";
        el(id);
        out_ += "_di\" bpmnElement=\"";
        el(id);
        out_ += '"';
        out_ += extra;
        out_ += '>';
        bounds(n->rect);
        out_ += "</bpmndi:BPMNShape>\n";
    }
    // Notes are not elements and so are not in written_; run has one process write all of them,
    // which makes these references valid.
    for (std::size_t i = 0; i < view_.notes.size(); ++i) {
        const std::string id = "note_" + std::to_string(i);
        out_ += "      <bpmndi:BPMNShape id=\"" + id + "_di\" bpmnElement=\"" + id + "\">";
        bounds(view_.notes[i].rect);
        out_ += "</bpmndi:BPMNShape>\n";
    }
}

void Writer::write_edges() {
    std::unordered_set<Id, IdHash> drawn;
    std::vector<Point> points;
    for (const FlowEntry& f : flows_) {
        const Relationship& r = *f.relationship;
        // A relationship gets one edge. For read-write access the input entry comes first and is
        // drawn, and the output entry is then skipped here.
        if (drawn.count(r.id)) continue;
        const Connection* c = view_.connection(r.id);
        const Node* source = node(r.source);
        const Node* target = node(r.target);
        if (!c || !source || !target) continue;
        route_connection(c->routing, c->bendpoints, source->rect, target->rect, points);
        std::string id = "rel_" + r.id.to_string();
        if (f.kind == FlowKind::DataInput) {
            id += "_in";
            // The route runs from activity to data, as the relationship does, but an input
            // association points from data to activity, so its waypoints are turned round.
            std::reverse(points.begin(), points.end());
        } else if (f.kind == FlowKind::DataOutput) {
            id += "_out";
        }
        // Checked before the relationship is marked as drawn, so an entry that was not written
        // does not block a later one of the same relationship.
        if (!written_edges_.count(id)) continue;
        drawn.insert(r.id);
        out_ += "      <bpmndi:BPMNEdge id=\"" + id + "_di\" bpmnElement=\"" + id + "\">\n";
        for (const Point& p : points) {
            out_ += "        <di:waypoint x=\"";
            number(p.x);
            out_ += "\" y=\"";
            number(p.y);
            out_ += "\"/>\n";
        }
        out_ += "      </bpmndi:BPMNEdge>\n";
    }
}

}  // namespace

BpmnKindMap collect_bpmn_kinds(const std::vector<Node>& nodes, const Model& model) {
    BpmnKindMap kinds;
    kinds.reserve(nodes.size());
    for (const Node& n : nodes) {
        if (n.bpmn) {
            // emplace keeps the first kind found for an element. If its first node stores UserTask
            // and a second stores ServiceTask, the element is a user task throughout. A stored
            // kind also counts when the model lacks the element.
            kinds.emplace(n.element, *n.bpmn);
            continue;
        }
        const Element* e = model.element(n.element);
        if (!e) continue;
        if (const auto k = default_kind(e->kind)) kinds.emplace(n.element, *k);
    }
    return kinds;
}

// Fails with a message for an index past the last view or a view in another notation. Each call
// builds a fresh Writer, so nothing carries over between exports.
Result<std::string> write_bpmn_xml(const Document& document, std::size_t view_index) {
    if (view_index >= document.diagrams.size()) return fail("deze view bestaat niet");
    const Diagram& view = document.diagrams[view_index];
    if (view.notation != Notation::Bpmn) return fail("alleen een BPMN-view kan naar .bpmn");
    return Writer(document, view).run();
}

}  // namespace morvandel
