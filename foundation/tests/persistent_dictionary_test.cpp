/*
 * Checks the exact preference writes that the typed persistent dictionaries make, and what they
 * read from entries already in the store. Most tests open a dictionary on a path over a recording
 * store, act on it, then compare the drained write log or look into the store. Values live at
 * path/key and the key list at path/__dic_keys__, so the expected strings pin a format that saved
 * data depends on. A second dictionary opened on the same path plays the part of a relaunch. The
 * ReadCase table covers single stored values, with a new in-memory store for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/testing/recording_preferences.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"

using namespace Utils::Persistent;
using FoundationTesting::RecordingPreferences;
using Writes = std::vector<std::string>;

namespace {

class PersistentDictionaryTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each starts with an unused store.
    // Dictionaries within one test share it, which lets a second one see what the first one saved.
    std::shared_ptr<RecordingPreferences> prefs = std::make_shared<RecordingPreferences>();
};

TEST_F(PersistentDictionaryTest, StorageLayoutIsByteForByte) {
    PersistentBoolDictionary flags("SETTINGS/FLAGS", prefs);
    // TakeWrites hands over the log and empties it, so each comparison below lists just the writes
    // made since the previous call. This one shows that constructing a dictionary stores nothing.
    EXPECT_EQ(prefs->TakeWrites(), Writes{});

    flags.Set("VIBRATION", true);
    // A new key costs two writes, the value and then the list. The list starts with a comma
    // because the empty key is its first member: "" and "VIBRATION" joined by a comma give
    // ",VIBRATION".
    EXPECT_EQ(prefs->TakeWrites(), (Writes{"SetInt SETTINGS/FLAGS/VIBRATION=1",
                                           "SetString SETTINGS/FLAGS/__dic_keys__=,VIBRATION"}));
    flags.Set("MUSIC", false);
    // A false is stored as an explicit 0 and not by leaving the entry out, so the key still counts
    // as set.
    EXPECT_EQ(prefs->TakeWrites(), (Writes{"SetInt SETTINGS/FLAGS/MUSIC=0",
                                           "SetString SETTINGS/FLAGS/__dic_keys__=,VIBRATION,MUSIC"}));
    flags.Set("VIBRATION", false);  // a known key costs one write and keeps its place
    EXPECT_EQ(prefs->TakeWrites(), Writes{"SetInt SETTINGS/FLAGS/VIBRATION=0"});
    EXPECT_EQ(prefs->GetString("SETTINGS/FLAGS/__dic_keys__"), ",VIBRATION,MUSIC");

    PersistentBoolDictionary reloaded("SETTINGS/FLAGS", prefs);
    // Splitting ",VIBRATION,MUSIC" at the commas gives back "", VIBRATION and MUSIC. No value was
    // stored for the empty key, so it reads as false.
    EXPECT_EQ(reloaded.ToDictionary(),
              (PersistentBoolDictionary::Entries{{"", false}, {"VIBRATION", false}, {"MUSIC", false}}));
}

TEST_F(PersistentDictionaryTest, FreshDictionaryHoldsTheEmptyKey) {
    PersistentIntDictionary counts("P", prefs);
    EXPECT_EQ(counts.ToDictionary(), (PersistentIntDictionary::Entries{{"", 0}}));
    counts.Set("", 4);  // the empty key is listed already: no list write
    // The entry name is the path, a slash and the key, so an empty key leaves just "P/".
    EXPECT_EQ(prefs->TakeWrites(), Writes{"SetInt P/=4"});
    EXPECT_EQ(counts.ToDictionary(), (PersistentIntDictionary::Entries{{"", 4}}));
}

TEST_F(PersistentDictionaryTest, DeleteRewritesTheListOnlyForListedKeys) {
    PersistentStringDictionary saved("savedKeys", prefs);
    saved.Set("A", "a");
    saved.Set("B", "b");
    // Drops the setup writes, so the next comparisons see the effect of Delete alone.
    prefs->TakeWrites();

    saved.Delete("never-set");
    // The store is asked to delete even a key that is not listed; what is saved is the list write.
    EXPECT_EQ(prefs->TakeWrites(), Writes{"DeleteKey savedKeys/never-set"});
    saved.Delete("A");
    // The value goes first, then the list shrinks from ",A,B" to ",B". The comma that remains
    // belongs to the empty key, which stays listed.
    EXPECT_EQ(prefs->TakeWrites(), (Writes{"DeleteKey savedKeys/A", "SetString savedKeys/__dic_keys__=,B"}));
    EXPECT_FALSE(saved.Has("A"));
    EXPECT_TRUE(saved.Has("B"));
    EXPECT_EQ(saved.Get("A", "default"), "default");
}

TEST_F(PersistentDictionaryTest, HasLooksAtThePreferenceNotTheList) {
    PersistentBoolDictionary flags("RATEUS/FLAGS", prefs);
    EXPECT_FALSE(flags.Has("RATED"));
    prefs->SetInt("RATEUS/FLAGS/RATED", 1);  // written by other code
    EXPECT_TRUE(flags.Has("RATED"));
    EXPECT_TRUE(flags.Get("RATED", false));
    // ToDictionary follows the key list, and the direct write did not add RATED to it. Such a
    // value can be reached by Has and Get but does not show up in the enumeration.
    EXPECT_EQ(flags.ToDictionary(), (PersistentBoolDictionary::Entries{{"", false}}));
}

TEST_F(PersistentDictionaryTest, ListedKeyWithoutValueReadsAsTheDefaultOfItsType) {
    // The list names two keys but just DAILY gets a value. Longs are stored as text, and this one
    // would not fit a 32-bit int.
    prefs->SetString("TIMERS_DICTIONARY_KEY/__dic_keys__", ",DAILY,gone");
    prefs->SetString("TIMERS_DICTIONARY_KEY/DAILY", "638000000000000000");
    PersistentLongDictionary timers("TIMERS_DICTIONARY_KEY", prefs);
    // A listed key with no value is kept and reads as 0, so enumerating does not drop "gone".
    EXPECT_EQ(timers.ToDictionary(),
              (PersistentLongDictionary::Entries{{"", 0}, {"DAILY", 638000000000000000}, {"gone", 0}}));
}

TEST_F(PersistentDictionaryTest, KeyWithACommaIsRejectedBeforeAnyWrite) {
    PersistentBoolDictionary flags("SETTINGS/FLAGS", prefs);
    flags.Set("MUSIC", true);
    prefs->TakeWrites();
    try {
        // The comma separates keys in the stored list, so "A,B" would come back as the two keys A
        // and B after a reload.
        flags.Set("A,B", true);
        // Reached when nothing was thrown. The try block is used in place of EXPECT_THROW because
        // the message has to name both the key and the dictionary's path.
        FAIL() << "a comma key was accepted";
    } catch (const System::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("\"A,B\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("SETTINGS/FLAGS"), std::string::npos) << e.what();
    }
    // The key is checked before the value is stored; otherwise an entry could be left behind that
    // no list names.
    EXPECT_EQ(prefs->TakeWrites(), Writes{});
    // The two entries are the empty key and MUSIC, read through a new dictionary so that the
    // stored list is what gets tested.
    EXPECT_EQ(PersistentBoolDictionary("SETTINGS/FLAGS", prefs).ToDictionary().size(), 2u);
}

// One repeated key in a stored list used to stop every launch.
TEST_F(PersistentDictionaryTest, ListNamingAKeyTwiceIsReadWithTheRepeatDroppedAndAWarning) {
    // Each row gives a stored list, the keys it should read as, and the list text after Z is
    // added. ",A,A" splits into "", A and A; the repeat is dropped, and adding Z gives ",A,Z". In
    // ",,A" the repeated key is the empty one. The first occurrence sets a key's place.
    const struct {
        const char* stored;
        std::vector<std::string> keys;
        const char* writtenAfterASet;
    } cases[] = {
        {",A,A", {"", "A"}, ",A,Z"},
        {",A,B,A,B,A", {"", "A", "B"}, ",A,B,Z"},
        {",,A", {"", "A"}, ",A,Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The rows share one store. P/Z is left over from the row before, but this new list does
        // not name it, so Z counts as a new key again when it is set below.
        prefs->SetString("P/__dic_keys__", c.stored);
        prefs->SetInt("P/A", 7);
        // Drops this test's own writes, which would otherwise spoil the check that reading writes
        // nothing.
        prefs->TakeWrites();
        // Capturing begins before the dictionary exists, so the warning is caught whether it comes
        // at construction or at the first read.
        Engine::LogCapture log;
        PersistentIntDictionary counts("P", prefs);
        std::vector<std::string> keys;
        for (const auto& [key, value] : counts.ToDictionary()) keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(counts.Get("A", 0), 7);
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the key list of \"P\" names"));
        EXPECT_EQ(prefs->TakeWrites(), Writes{}) << "reading writes nothing";
        counts.Set("Z", 1);
        // The shortened list reaches the store here, because adding a key rewrites the list from
        // the keys held in memory. Until then the stored text keeps its repeats.
        EXPECT_EQ(prefs->GetString("P/__dic_keys__"), c.writtenAfterASet);
    }
}

TEST_F(PersistentDictionaryTest, UsesTheAppStoreByDefault) {
    // This instance is shared by the whole process and is what a dictionary built without a store
    // argument uses.
    Engine::Preferences::SetInstance(prefs);
    PersistentIntDictionary counts("P");
    counts.Set("A", 1);
    EXPECT_EQ(prefs->GetInt("P/A"), 1);
    // Clears the shared instance so later tests do not inherit this store, and sets up the next
    // check: with no store at hand the constructor throws.
    Engine::Preferences::SetInstance(nullptr);
    EXPECT_THROW(PersistentIntDictionary("P"), System::InvalidOperationException);
}

// What a stored preference reads as, per kind: the stored form is set directly in the store.
struct ReadCase {
    const char* name;
    std::function<void(Engine::IPreferences&)> store;  // writes "P/K"
    // Opens the dictionary and compares. Hiding its type behind a function lets rows for different
    // kinds share one table.
    std::function<void(const std::shared_ptr<Engine::IPreferences>&)> check;
};

// Builds a check that opens Dictionary at "P" and compares Get("K", defaultValue) with expected. T
// is deduced from both arguments, so they must have the same type, hence int64_t{9} and
// std::string("d") in the rows. A default that differs from the expected value shows that the
// result came from the store and not from the fallback.
template <class Dictionary, class T>
std::function<void(const std::shared_ptr<Engine::IPreferences>&)> Reads(T defaultValue, T expected) {
    // Captures by copy, because the check runs long after this function's parameters are gone.
    return [=](const std::shared_ptr<Engine::IPreferences>& prefs) {
        Dictionary dictionary("P", prefs);
        EXPECT_EQ(dictionary.Get("K", defaultValue), expected);
    };
}

// Int, Text and Float each write the same entry as a different preference kind, so a row can also
// store a value under a kind its dictionary does not use.
auto Int(int v) {
    return [v](Engine::IPreferences& p) { p.SetInt("P/K", v); };
}
auto Text(std::string v) {
    return [v](Engine::IPreferences& p) { p.SetString("P/K", v); };
}
auto Float(float v) {
    return [v](Engine::IPreferences& p) { p.SetFloat("P/K", v); };
}
// Stores nothing, which leaves "P/K" missing and brings out the default.
void Absent(Engine::IPreferences&) {}

TEST(PersistentDictionaryReads, StoredFormsOfEachKind) {
    using std::int64_t;
    // Nonzero ints read as true, so 5 and -1 do. A value of the wrong kind counts as absent: an
    // int stored as a float gives the default 7. For numbers kept as text, missing or empty text
    // gives the default, while text that does not parse or is out of range gives 0;
    // 9223372036854775808 is one above the int64 maximum. An empty string is a real value for the
    // string kind, so that row expects "" and not "d".
    const ReadCase cases[] = {
        {"bool 1", Int(1), Reads<PersistentBoolDictionary>(false, true)},
        {"bool 0", Int(0), Reads<PersistentBoolDictionary>(true, false)},
        {"bool 5", Int(5), Reads<PersistentBoolDictionary>(false, true)},
        {"bool -1", Int(-1), Reads<PersistentBoolDictionary>(false, true)},
        {"bool absent, default true", Absent, Reads<PersistentBoolDictionary>(true, true)},
        {"bool absent, default false", Absent, Reads<PersistentBoolDictionary>(false, false)},
        {"bool stored as text", Text("1"), Reads<PersistentBoolDictionary>(false, false)},
        {"int", Int(-42), Reads<PersistentIntDictionary>(7, -42)},
        {"int absent", Absent, Reads<PersistentIntDictionary>(7, 7)},
        {"int stored as float", Float(3), Reads<PersistentIntDictionary>(7, 7)},
        {"string", Text("x,y"), Reads<PersistentStringDictionary>(std::string("d"), std::string("x,y"))},
        {"string empty", Text(""), Reads<PersistentStringDictionary>(std::string("d"), std::string(""))},
        {"string absent", Absent, Reads<PersistentStringDictionary>(std::string("d"), std::string("d"))},
        {"long", Text("638000000000000000"),
         Reads<PersistentLongDictionary>(int64_t{9}, int64_t{638000000000000000})},
        {"long min", Text("-9223372036854775808"),
         Reads<PersistentLongDictionary>(int64_t{9}, std::numeric_limits<int64_t>::min())},
        {"long spaces and plus", Text(" +42 "), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{42})},
        {"long overflow", Text("9223372036854775808"),
         Reads<PersistentLongDictionary>(int64_t{9}, int64_t{0})},
        {"long bad text", Text("12abc"), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{0})},
        {"long fraction", Text("1.5"), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{0})},
        {"long sign only", Text("+"), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{0})},
        {"long empty", Text(""), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{9})},
        {"long absent", Absent, Reads<PersistentLongDictionary>(int64_t{9}, int64_t{9})},
        {"long stored as int", Int(5), Reads<PersistentLongDictionary>(int64_t{9}, int64_t{9})},
        {"float", Text("-0.25"), Reads<PersistentFloatDictionary>(9.0f, -0.25f)},
        {"float exponent", Text("1e+20"), Reads<PersistentFloatDictionary>(9.0f, 1e20f)},
        {"float overflow", Text("1e39"), Reads<PersistentFloatDictionary>(9.0f, 0.0f)},
        {"float comma", Text("1,5"), Reads<PersistentFloatDictionary>(9.0f, 0.0f)},
        {"float bad text", Text("abc"), Reads<PersistentFloatDictionary>(9.0f, 0.0f)},
        {"float empty", Text(""), Reads<PersistentFloatDictionary>(9.0f, 9.0f)},
        {"double", Text("0.1"), Reads<PersistentDoubleDictionary>(9.0, 0.1)},
        {"double overflow", Text("1e309"), Reads<PersistentDoubleDictionary>(9.0, 0.0)},
        {"double bad text", Text("0x10"), Reads<PersistentDoubleDictionary>(9.0, 0.0)},
        {"double absent", Absent, Reads<PersistentDoubleDictionary>(9.0, 9.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps a value from an earlier row out of the absent cases.
        auto prefs = std::make_shared<Engine::MemoryPreferences>();
        c.store(*prefs);
        c.check(prefs);
    }
}

TEST_F(PersistentDictionaryTest, TextKindsWriteCultureFreeRoundTripTexts) {
    PersistentLongDictionary longs("L", prefs);
    PersistentFloatDictionary floats("F", prefs);
    PersistentDoubleDictionary doubles("D", prefs);
    longs.Set("a", 1234567890123);
    longs.Set("b", -7);
    floats.Set("a", 0.1f);
    floats.Set("b", 1e20f);
    doubles.Set("a", 0.1);
    doubles.Set("b", 1.0 / 3.0);
    EXPECT_EQ(prefs->GetString("L/a"), "1234567890123");
    EXPECT_EQ(prefs->GetString("L/b"), "-7");
    // The float is written with just enough digits to read back as the same float, so the text is
    // "0.1" and not "0.100000001".
    EXPECT_EQ(prefs->GetString("F/a"), "0.1");
    EXPECT_EQ(prefs->GetString("F/b"), "1e+20");
    EXPECT_EQ(prefs->GetString("D/a"), "0.1");
    // One third has no short decimal form, so the value read back is compared, exactly, in place
    // of the text.
    EXPECT_EQ(doubles.Get("b", 0), 1.0 / 3.0);
    // Includes the largest finite float, the smallest positive one and infinity. The default 9 is
    // not among the values, so a failed read would show.
    for (float v : {0.0f, -1.5f, 3.4028235e38f, 1e-45f, std::numeric_limits<float>::infinity()}) {
        floats.Set("v", v);
        EXPECT_EQ(floats.Get("v", 9), v);
    }
    floats.Set("nan", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself, so it cannot join the loop above and needs isnan.
    EXPECT_TRUE(std::isnan(floats.Get("nan", 9)));
    for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{0},
                           std::numeric_limits<std::int64_t>::max()}) {
        longs.Set("v", v);
        EXPECT_EQ(longs.Get("v", 9), v);
    }
}

}  // namespace
