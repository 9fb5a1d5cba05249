/*
 * Runs the steps of Migration12082024 again under a name of its own, with its own applied mark.
 */
#include "profile/migrations/concrette_migrations.h"

namespace Migrations::ConcretteMigrations {

Migration13092024::Migration13092024() : Migration(kFullTypeName) {}

MigrationResult Migration13092024::Migrate() {
    return Migration12082024().Migrate();
}

}  // namespace Migrations::ConcretteMigrations
