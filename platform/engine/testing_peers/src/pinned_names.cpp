/*
 * Swaps the test name resolver for the lifetime of an object and puts the previous one back at the
 * end, so nested objects must end in reverse order. A table becomes a resolver that reports an
 * error for hosts it lacks.
 */
#include "testing_peers/pinned_names.h"

#include <netdb.h>

#include <utility>

namespace Engine::Testing {

PinnedNames::PinnedNames(Table table)
    : PinnedNames([table = std::move(table)](const std::string& host) {
          Net::NameLookup lookup;
          if (auto found = table.find(host); found != table.end())
              lookup.addresses = found->second;
          else
              lookup.error = ::gai_strerror(EAI_NONAME);
          return lookup;
      }) {}

PinnedNames::PinnedNames(Net::NameResolver resolver) : _previous(Net::NameResolverForTests()) {
    Net::SetNameResolverForTests(std::move(resolver));
}

PinnedNames::~PinnedNames() {
    Net::SetNameResolverForTests(std::move(_previous));
}

}  // namespace Engine::Testing
