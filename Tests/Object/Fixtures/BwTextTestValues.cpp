/*
 * Builds a changed value by overwriting a default one field by field, so a field added to
 * FBwTestAllKinds keeps its default until it gets a line here. Also finds reflected fields by
 * name.
 */
#include "Fixtures/BwTextTestValues.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/ScriptStruct.h"

FBwTestAllKinds BwTextTestValues::MakeChangedAllKinds()
{
    FBwTestAllKinds Value;
    Value.bFlag = false;
    Value.Int8Value = 100;
    Value.Int16Value = -1600;
    Value.Int32Value = 123456;
    // This is -(2^53 + 1). A detour through a double would give -9007199254740992.
    Value.Int64Value = -9007199254740993;
    Value.UInt8Value = 255;
    Value.UInt16Value = 65535;
    Value.UInt32Value = 4000000000u;
    Value.UInt64Value = 18446744073709551615ull;
    Value.FloatValue = -1.5f;
    Value.DoubleValue = 1e10;
    Value.StringValue = "say \"hi\", \\ (ok)\n\ttab";
    Value.NameValue = "Two Words";
    Value.TextValue = FText::AsCultureInvariant("Plain, \"quoted\"");
    Value.EnumValue = EBwTestTrait::Splash;
    Value.StructValue.Count = 7;
    Value.StructValue.Label = "x,y)";
    Value.VectorValue = FVector(4.0, -5.5, 6.25);
    Value.GuidValue = FGuid(9, 8, 7, 4000000000u);
    // The default holds 1, 2, 3, so a form that leaves out empty lists would bring those back on
    // reading.
    Value.ArrayValue = {};
    Value.StructArrayValue = {FBwTestInner(), FBwTestInner()};
    // The first entry stays at its defaults and only the second differs, so entries can't be mixed
    // up unnoticed.
    Value.StructArrayValue[1].Count = -2;
    Value.StructArrayValue[1].Label = "";
    Value.FixedValue[0] = 1;
    Value.FixedValue[1] = -2;
    Value.FixedValue[2] = 3;
    Value.MapValue = {{"a,b", 3}};
    Value.NestedMapValue = {{EBwTestTrait::None, {}}, {EBwTestTrait::Chain, {"q", ""}}};
    Value.SetValue = {};
    Value.OptionalValue.reset();
    Value.SoftValue = FSoftObjectPath("/Game/Other/Asset.Asset");
    Value.PathValue = FSoftObjectPath();
    Value.ClassValue = UBwTestObject::StaticClass();
    Value.SoftClassValue = UBwTestDerivedObject::StaticClass();
    return Value;
}

const FProperty& BwTextTestValues::FindTestField(const UStruct& Struct, const char* Name)
{
    const FProperty* const Field = Struct.FindPropertyByName(Name);
    // The result is a reference, so a missing field has to stop here.
    checkf(Field, "the test structure %s has no field %s", *Struct.GetName(), Name);
    return *Field;
}
