#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "shared/framework/configloader/config_object_arena.h"
#include "shared/framework/configloader/config_stream_reader.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/config_type_table.h"

namespace korv {

// What BuildObjects produced: the complete reference list (position 0 is null) and the position
// of the root in it. The caller owns both.
struct ConfigLoadResult {
    ConfigReferenceList list;
    std::size_t root = 0;

    const ConfigEntry& Root() const { return list[root]; }
};

// Rebuilds the objects of a packed configuration ("configs.bin"): a stream of one-byte opcodes,
// each appending one entry to the reference list or assigning one field across many objects, until
// Return names the root. Types are resolved by packed name through a ConfigTypeTable; fields by
// declared name on their declaring type. Every reference, count and length read from the stream
// is checked before use.
// Failures: NotSupportedException "Unable to add null element", "Type cannot be null", "Element
// is null"; EndOfStreamException when the stream ends before Return or a length or count runs past
// its end; IndexOutOfRangeException for a reference outside the list or a values list shorter than
// its objects list; ArgumentException for a value that does not fit its field or array. The
// partly built objects are dropped with the loader.
class ConfigLoader {
public:
    enum class Opcode : std::uint8_t {
        Return = 0,
        NewString = 1,
        NewType = 2,
        NewField = 3,
        NewObject = 4,
        NewArrayOfObjects = 5,
        NewArrayOfPrimitives = 6,
        NewEmptyArray = 7,
        SetFields = 8,
    };

    // Binds the loader to the bytes (which must outlive it) and the types it may create.
    explicit ConfigLoader(std::span<const std::uint8_t> data, const ConfigTypeTable& types = ConfigTypeTable::Global());

    // Reads opcodes until Return. Call once.
    ConfigLoadResult BuildObjects();

    // Reads one ref and returns its entry as a T (std::string, const ConfigType*, const
    // ConfigField*, ConfigObject or ConfigArray); null for the null entry or one of another kind
    // when allowNull, else NotSupportedException "Element is null".
    template <class T>
    const T* ReadRef(bool allowNull);
    // Appends an entry; a null one only when allowNull (else "Unable to add null element").
    void PushRef(ConfigEntry reference, bool allowNull);

private:
    std::size_t ReadPosition();
    // Reads one ref that must name an array (else NotSupportedException "Element is null").
    std::size_t ReadArrayPosition();
    // The opcode loop of BuildObjects.
    ConfigLoadResult BuildAll();
    // The list position a ref names when the list holds `size` entries (a negative ref counts back
    // from that end); IndexOutOfRange when outside.
    static std::size_t ResolvePosition(std::int32_t ref, std::size_t size);
    // Appends an entry of kind T built in place from `args` and returns it.
    template <class T, class... Args>
    T& Emplace(Args&&... args);
    // Appends an empty array entry and returns it.
    ConfigArray& NewArray(const ConfigType* elementType, bool asList, bool primitive);
    void ReadArrayOfObjects(const ConfigType& elementType);
    void ReadArrayOfPrimitives(const ConfigType& elementType);
    // SetFields: checks the operands, then queues the column (see pending_) or assigns it now.
    void SetFields(const ConfigField& field, std::size_t objectsPosition, std::size_t valuesPosition);
    // Assigns one column to its objects, object by object (the checks SetFields makes first).
    void SetFieldsImpl(const ConfigField& field, std::size_t objectsPosition, std::size_t valuesPosition);
    // Whether the objects array at `position` holds objects of one exact type only; sets rows_.
    bool RowsOf(std::size_t position);
    // Makes the instance of an object entry that NewObject left for later (see unbuilt_).
    void Build(ConfigObject& object);
    // The object entry at `position` (which must hold one), its instance made.
    ConfigObject& Built(std::size_t position);
    // Makes every object the array at `position` reaches, through nested arrays too, so a value
    // read from it finds its object.
    void BuildReached(std::size_t position);
    // Whether the array at `position` reaches an object (directly or through nested arrays).
    bool ReachesObjects(std::size_t position) const {
        return position < reachesObjects_.size() && (reachesObjects_[position] & kReaches) != 0;
    }
    // Assigns the queued columns row by row (every queued field of one object, then the next).
    void FlushPending();
    // After a failure: assigns the queued columns one after another, as their opcodes came, so
    // the failure an earlier column meets is the one reported.
    void ReplayPending();
    // Room for `size` bytes of an array's elements (refs or raw values), aligned to `align` (at
    // most a word), in storage the array shares and keeps alive.
    std::uint8_t* Store(ConfigArray& array, std::size_t size, std::size_t align);

    ConfigStreamReader _reader;
    const ConfigTypeTable& types_;
    // Where NewObject makes its objects (they outlive it and the loader).
    ConfigObjectArena objects_;
    ConfigReferenceList _list;
    // The block the elements of small arrays are being stored in (8-byte aligned, so an array's
    // elements can be read in place), and how many of its bytes are used.
    std::shared_ptr<std::uint64_t[]> block_;
    std::size_t blockUsed_ = 0;

    // The columns of one objects array are written one after another, each walking every object
    // of the array; queued, they are assigned object by object, so each object is visited once
    // instead of once per field. Only opcodes that never read an object's fields come between
    // two SetFields, so queuing changes nothing as long as no queued value copies or reads an
    // object of the array being assigned (such a column is assigned at once, after the queue).
    struct PendingColumn {
        const ConfigField* field;
        std::size_t values;
        // From an instance of the rows' exact type to the field's declaring type.
        std::ptrdiff_t offset;
    };
    std::vector<PendingColumn> pending_;
    // The objects array the queue and rows_ belong to (0: none), its rows' exact type and
    // positions (only when all its elements are objects of that one type).
    std::size_t rowsPosition_ = 0;
    const ConfigType* rowsType_ = nullptr;
    std::span<const std::int32_t> rows_;

    // NewObject only files the object's type; its instance is made when it is first assigned to or
    // read, so it is built and filled while its memory is in the cache (and once), or at Return
    // for an object nothing used. unbuilt_ counts the objects still waiting, unbuiltAt_ holds the
    // positions of every object filed that way.
    std::size_t unbuilt_ = 0;
    std::vector<std::uint32_t> unbuiltAt_;
    // Per list position of an array: kReaches when it reaches an object, with kReachedBuilt once
    // BuildReached made every object it reaches (positions past the end are neither).
    static constexpr std::uint8_t kReaches = 1;
    static constexpr std::uint8_t kReachedBuilt = 2;
    std::vector<std::uint8_t> reachesObjects_;
    // BuildReached's list of arrays still to walk.
    std::vector<std::size_t> reached_;
};

}  // namespace korv
