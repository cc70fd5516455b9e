/*
 * Checks the injection container: how bindings share objects, when those are made, and what
 * failures say. The Service types write to a shared journal as they are made and initialised, so
 * its lines give the exact order of events. Client receives its dependencies through Construct,
 * and Circular asks for itself to provoke an error.
 */
#include <gmock/gmock.h>

#include "engine/base/injection/container.h"
#include "engine/base/type_name.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Journal = std::vector<std::string>;

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

// Each letter makes a distinct type, so that several implementations can be bound to one contract
// and told apart by name.
template <char kName>
struct Service final : INamed, IInitializable {
    explicit Service(std::shared_ptr<Journal> log) : journal(std::move(log)) { journal->push_back("made " + Name()); }
    std::string Name() const override { return {kName}; }
    void Initialize() override { journal->push_back("ready " + Name()); }

    std::shared_ptr<Journal> journal;
};

struct Client {
    void Construct(std::shared_ptr<std::string> text, std::vector<std::shared_ptr<INamed>> all) {
        label = *text;
        services = std::move(all);
    }

    std::string label;
    std::vector<std::shared_ptr<INamed>> services;
};

struct Circular {
    explicit Circular(std::shared_ptr<Circular>) {}
};

TEST(Injection, SharesOneLazyObjectAmongItsContractsAndInitialisesInOrder) {
    const auto journal = std::make_shared<Journal>();
    InjectionContainer container;
    container.Bind<Journal>().FromInstance(journal);
    // One binding under three contracts gives one object, which is why "made a" appears in the
    // journal only once.
    container.Bind<Service<'a'>, INamed, IInitializable>().To<Service<'a'>, Journal>();
    container.Bind<IInitializable>().To<Service<'b'>, Journal>().WithExecutionOrder(-20);
    container.Bind<INamed>().To<Service<'c'>, Journal>().WithId("eager").NonLazy();
    container.Bind<INamed>().To<Service<'d'>, Journal>().WithId("lazy");
    EXPECT_TRUE(journal->empty());

    container.Initialize();
    // The second call must add nothing to the journal.
    container.Initialize();
    // The non-lazy c is made first though nothing asks for it. Then b precedes a, as its order of
    // -20 comes before the default, and both are made before either is initialised. The lazy d is
    // absent until resolved.
    EXPECT_THAT(*journal, ElementsAre("made c", "made b", "made a", "ready b", "ready a"));
    // Bindings with an id do not compete here: only a's has none, so the request is not ambiguous.
    EXPECT_EQ(container.Resolve<INamed>(), container.Resolve<Service<'a'>>());
    EXPECT_EQ(container.Resolve<INamed>("lazy")->Name(), "d");
}

TEST(Injection, PassesListsAndTellsAFactoryWhoAsks) {
    InjectionContainer container;
    container.Bind<Journal>().To<Journal>();
    container.Bind<INamed>().To<Service<'a'>, Journal>();
    container.Bind<INamed>().To<Service<'b'>, Journal>();
    // Being transient, the factory runs for each request and sees its asker; a direct Resolve has
    // no asker, so objectType is null.
    container.Bind<std::string>().AsTransient().FromMethod([](const InjectContext& context) {
        return std::make_shared<std::string>(context.objectType ? UnqualifiedName(*context.objectType) : "nobody");
    });

    const auto client = container.Instantiate<Client, std::string, AllBound<INamed>>();
    EXPECT_EQ(client->label, "Client");
    EXPECT_EQ(*container.Resolve<std::string>(), "nobody");
    // The list holds the very objects that the container shares, in the order of binding.
    EXPECT_EQ(client->services, container.ResolveAll<INamed>());
    EXPECT_EQ(client->services.at(1)->Name(), "b");
    EXPECT_THAT([&] { container.Resolve<INamed>(); }, ThrowsMessage<InvalidOperationError>(HasSubstr("2 bindings")));
}

TEST(Injection, NamesWhatIsMissingOrCircularAndRecovers) {
    InjectionContainer container;
    container.Bind<INamed>().To<Service<'a'>, Journal>();
    container.Bind<Circular>().To<Circular, Circular>();
    // Journal is not bound yet, and the message names the type that needed it.
    EXPECT_THAT([&] { container.Resolve<INamed>(); }, ThrowsMessage<Error>(HasSubstr("for Engine.Service")));
    EXPECT_THAT([&] { container.Resolve<Circular>(); }, ThrowsMessage<Error>(HasSubstr("depends on itself")));

    container.Bind<Journal>().To<Journal>();
    // The earlier failure leaves nothing behind that blocks the binding once its dependency
    // exists.
    EXPECT_EQ(container.Resolve<INamed>()->Name(), "a");
}

}  // namespace
}  // namespace Engine
