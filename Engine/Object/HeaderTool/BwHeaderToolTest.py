#!/usr/bin/env python3
"""Tests of the header tool: what it reads from headers, what it writes, and what it refuses."""
import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import BwHeaderTool as Tool  # noqa: E402

PACKAGE = "/Script/BwTest"


def header(body, name="BwFixture"):
    """A header around the body, with the includes a reflected header has."""
    return (f'#pragma once\n#include "UObject/ObjectMacros.h"\n#include "{name}.generated.h"\n\n'
            + textwrap.dedent(body))


def parse(body):
    tokens, _ = Tool.tokenize(header(body))
    return Tool.Parser(tokens).parse()


def generate(body, name="BwFixture"):
    return Tool.process("BwTest", PACKAGE, f"Rules/{name}.h", header(body, name))


class HeaderToolTest(unittest.TestCase):
    def assertRefused(self, body, message, line=None):
        with self.assertRaises(Tool.HeaderError) as caught:
            generate(body)
        self.assertIn(message, caught.exception.message)
        if line is not None:
            self.assertEqual(caught.exception.line, line + 4)  # the header() lines come first

    def test_enums_with_values_and_metadata(self):
        parser = parse("""\
            UENUM(BlueprintType)
            enum class EBwTrait : uint8
            {
                None,
                Splash UMETA(DisplayName = "Big, Splash"),
                Chain = 1 << 3,
                Hidden = (4 + 4) UMETA(Hidden),
            };
            UENUM()
            enum EBwPlain : int32 { First = -1, Second };
            """)
        trait, plain = parser.enums
        self.assertEqual([e.name for e in trait.entries], ["None", "Splash", "Chain", "Hidden"])
        self.assertEqual(trait.entries[1].meta, [("DisplayName", "Big, Splash")])
        self.assertEqual(trait.entries[3].meta, [("Hidden", "")])
        self.assertEqual((trait.underlying, trait.scoped), ("uint8", True))
        self.assertEqual((plain.underlying, plain.scoped), ("int32", False))
        generated_header, source, _ = generate("""\
            UENUM()
            enum class EBwTrait : uint8 { None, Splash UMETA(DisplayName = "Big") };
            """)
        self.assertIn("enum class EBwTrait : uint8;", generated_header)
        self.assertIn("UEnum* StaticEnum<EBwTrait>();", generated_header)
        # Numbers come from the compiler, never from the text.
        self.assertIn('{"EBwTrait::Splash", static_cast<int64>(EBwTrait::Splash), BwReflection::MakeMetaData(',
                      source)

    def test_field_types_are_kept_as_written_with_spaces_normalised(self):
        parser = parse("""\
            USTRUCT()
            struct FBwRecord
            {
                GENERATED_BODY()

                UPROPERTY() TMap< FName , TArray<int32> > ByName = {{"a", {1, 2}}};
                UPROPERTY(SaveGame) TObjectPtr<class UBwTowerDefinition> Tower;
                UPROPERTY() const UBwTowerDefinition* ConstPointer = nullptr;
                UPROPERTY() unsigned int Plain = 0;
                UPROPERTY() int32 Counts[4] = {};
                UPROPERTY() TArray<TMap<int32, float>> Nested;
                UPROPERTY() float Range{800.0f};
                UPROPERTY() TMap<int32, float> Scales = TMap<int32, float>{{1, 2.0f}};
                UPROPERTY() bool bLess = 1 < 2;
            };
            """)
        fields = {f.name: f.type_text for f in parser.records[0].fields}
        self.assertEqual(fields, {
            "ByName": "TMap<FName,TArray<int32>>",
            "Tower": "TObjectPtr<UBwTowerDefinition>",
            "ConstPointer": "const UBwTowerDefinition*",
            "Plain": "unsigned int",
            "Counts": "int32[4]",
            "Nested": "TArray<TMap<int32,float>>",
            "Range": "float",
            "Scales": "TMap<int32,float>",
            "bLess": "bool",
        })

    def test_functions_constructors_and_nested_types_are_not_fields(self):
        parser = parse("""\
            USTRUCT()
            struct FBwRecord
            {
                GENERATED_BODY()
            public:
                FBwRecord() = default;
                explicit FBwRecord(int32 InCount) : Count(InCount), Names{"a", "b"} { const char* Brace = "}"; }
                ~FBwRecord() {}
                bool operator==(const FBwRecord& Other) const = default;
                FBwRecord& operator=(const FBwRecord&) = default;
                int32 operator()(int32 Index) const { return Index; }
                explicit operator bool() const { return Count != 0; }
                static constexpr int32 MaxCount = 4;
                static FBwRecord Make();
                template <class T> T As() const { return T(); }
                using FNames = TArray<FString>;
                friend bool operator<(const FBwRecord& A, const FBwRecord& B) { return A.Count < B.Count; }
                static_assert(sizeof(int32) == 4, "{");
                struct FNested { int32 NotAField; };
                enum class ENested : uint8 { A, B };
                auto Trailing() const -> int32 { return 1; }
                virtual void Pure() const = 0;
                // UPROPERTY() in a comment is nothing; neither is } in one.
                /* int32 Hidden; { */
                UPROPERTY() int32 Count = 0;
                UPROPERTY() TArray<FString> Names;
                BW_NOT_REFLECTED TFunction<void(int32, TMap<int32, float>)> Callback;
                BW_NOT_REFLECTED void (*Pointer)(int32) = nullptr;
                int32 Method(TFunction<void(int32)> Visit) const;
            };
            """)
        self.assertEqual([f.name for f in parser.records[0].fields], ["Count", "Names"])

    def test_an_unreflected_field_of_a_structure_is_refused(self):
        cases = [
            ("int32 Forgotten = 3;", "Forgotten"),
            ("TMap<FName, int32> Forgotten;", "Forgotten"),
            ("TFunction<void(int)> Forgotten;", "Forgotten"),
            ("void (*Forgotten)(int32);", "Forgotten"),
            ("int32 First, Forgotten;", "First"),
            ("struct FInner { int32 A; } Forgotten;", "Forgotten"),
            ('FString Forgotten = "{";', "Forgotten"),
            ("int32 Forgotten{4};", "Forgotten"),
        ]
        for declaration, name in cases:
            with self.subTest(declaration):
                self.assertRefused(f"""\
                    USTRUCT()
                    struct FBwRecord
                    {{
                        GENERATED_BODY()
                        UPROPERTY() int32 Kept = 0;
                        {declaration}
                    }};
                    """, f"FBwRecord::{name} is not reflected: mark it UPROPERTY() or BW_NOT_REFLECTED", line=6)

    def test_plain_members_of_a_class_are_allowed(self):
        parser = parse("""\
            UCLASS(Config = Game)
            class UBwRules : public UObject
            {
                GENERATED_BODY()
            public:
                UBwRules();
                UPROPERTY(Config) int64 StartingGold = 650;
                UFUNCTION() void OnRep_Something();
                UFUNCTION(Server, Reliable) void ServerBuild(const FVector& Location, int32 Index = 3);
                UFUNCTION(BlueprintPure) static int32 Count(TArray<int32> Values) { return 0; }
                UFUNCTION() int32 GetGold() const { return 0; }
            private:
                int32 Plain = 0;
                TFunction<void(int)> Callback;
            };
            """)
        record = parser.records[0]
        self.assertEqual((record.super_name, [f.name for f in record.fields]), ("UObject", ["StartingGold"]))
        functions = {f.name: f for f in record.functions}
        self.assertEqual(list(functions), ["OnRep_Something", "ServerBuild", "Count", "GetGold"])
        self.assertEqual([(p.name, p.type_text) for p in functions["ServerBuild"].params],
                         [("Location", "const FVector&"), ("Index", "int32")])
        self.assertTrue(functions["Count"].is_static)
        self.assertTrue(functions["GetGold"].is_const)
        self.assertEqual(functions["GetGold"].return_text, "int32")

    def test_generated_body_expands_per_line(self):
        generated_header, source, reflected = generate("""\
            USTRUCT()
            struct FBwBase
            {
                GENERATED_BODY()
            };
            USTRUCT()
            struct FBwDerived : public FBwBase
            {
                GENERATED_BODY()
                UPROPERTY() float Range = 1.0f;
            };
            UCLASS(Abstract)
            class BWTEST_API UBwThing final : public UObject
            {
                GENERATED_BODY()
            };
            """)
        self.assertTrue(reflected)
        self.assertIn("#define CURRENT_FILE_ID FID_BwTest_Rules_BwFixture_h", generated_header)
        self.assertIn("#define FID_BwTest_Rules_BwFixture_h_8_GENERATED_BODY", generated_header)
        self.assertIn("#define FID_BwTest_Rules_BwFixture_h_13_GENERATED_BODY", generated_header)
        self.assertIn("using Super = FBwBase;", generated_header)
        self.assertIn("using ThisClass = UBwThing;", generated_header)
        self.assertIn('#include "Rules/BwFixture.h"', source)
        self.assertIn("Builder.AddProperty<decltype(ThisType::Range)>", source)
        self.assertIn("offsetof(ThisType, Range)", source)
        self.assertIn("CLASS_Abstract", source)
        self.assertIn('"/Script/BwTest"', source)

    def test_headers_without_reflected_types_get_empty_outputs(self):
        generated_header, source, reflected = Tool.process("BwTest", PACKAGE, "Plain.h",
                                                           "#pragma once\nstruct FPlain { int32 A; };\n")
        self.assertFalse(reflected)
        self.assertEqual(source, "")
        self.assertEqual(generated_header, Tool.TRIVIAL_HEADER)

    def test_mistakes_are_refused_with_a_reason(self):
        cases = [
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() uint8 bFlag : 1; };", "is a bit field"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() const int32 A = 1; };", "is const"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() int32 A, B; };", "one field per UPROPERTY()"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() static int32 A; };", "is static"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() void F(); };", "use UFUNCTION()"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UFUNCTION() void F(); };", "only classes"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY(Wrong) int32 A; };", 'no specifier "Wrong"'),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() int32 A; UPROPERTY() float A; };",
             "reflected twice"),
            ("USTRUCT()\nstruct FBwA { };", "needs GENERATED_BODY()"),
            ("USTRUCT()\nstruct BwA { GENERATED_BODY() };", "must be named F..."),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() SOME_MACRO(x) int32 A; };", "a macro the header tool"),
            ("UCLASS()\nclass UBwA { GENERATED_BODY() };", "derives from a reflected class"),
            ("UCLASS()\nclass UBwA : public UObject { GENERATED_BODY() UFUNCTION(Reliable) void F(); };",
             "no remote call"),
            ("UCLASS()\nclass UBwA : public UObject { GENERATED_BODY() UFUNCTION(Server) void F(); };",
             "say Reliable or Unreliable"),
            ("UCLASS()\nclass UBwA : public UObject { GENERATED_BODY() UFUNCTION() void F(int32); };",
             "needs a name"),
            ("UCLASS()\nclass UBwA : public UObject { GENERATED_BODY() UPROPERTY(ReplicatedUsing) int32 A; };",
             "needs a name"),
            ("UENUM()\nenum class EBwA { One };", "needs an underlying type"),
            ("namespace Bw {\nUSTRUCT()\nstruct FBwA { GENERATED_BODY() };\n}", "at global scope"),
            ("struct FPlain { UPROPERTY() int32 A; };", "not reflected"),
            ("inline void F()\n{\n    USTRUCT()\n    struct FBwA { };\n}", "inside a type or block"),
            ("USTRUCT()\nstruct FBwA { GENERATED_BODY() UPROPERTY() int32* const A = nullptr; };", "is const"),
        ]
        for body, message in cases:
            with self.subTest(message):
                self.assertRefused(body, message)

    def test_a_remote_call_is_generated_and_its_work_is_its_implementation(self):
        generated_header, source, _ = generate("""\
            UCLASS()
            class ABwA : public AActor
            {
                GENERATED_BODY()
            public:
                UFUNCTION(Server, Reliable) void ServerBuild(const TArray<int32>& Parts, FName Tower);
                UFUNCTION(NetMulticast, Unreliable) void MulticastPuff();
                UFUNCTION(Client, Reliable) void ClientTell(const FString& Text);
                void ClientTell_Implementation(const FString& Text);
            };
            """)
        # The header declares the bodies the class writes, unless the class declares them itself.
        self.assertIn("virtual void ServerBuild_Implementation(const TArray<int32>& Parts, FName Tower);",
                      generated_header)
        self.assertIn("virtual void MulticastPuff_Implementation();", generated_header)
        self.assertNotIn("ClientTell_Implementation", generated_header)
        # The call itself fills the parameter block and goes through ProcessEvent.
        self.assertIn("void ABwA::ServerBuild(const TArray<int32>& Parts, FName Tower)", source)
        self.assertIn("Parms.Parts = Parts;", source)
        self.assertIn("ProcessEvent(Function, &Parms);", source)
        self.assertIn("ProcessEvent(Function, nullptr);", source)
        self.assertIn("->ServerBuild_Implementation(Parms.Parts, Parms.Tower);", source)
        self.assertIn("FUNC_Net | FUNC_NetServer | FUNC_Event | FUNC_NetReliable", source)

    def test_remote_calls_that_cant_travel_are_refused(self):
        cases = [
            ("UFUNCTION(Server, Reliable) void ServerA() {}", "put its work in ServerA_Implementation"),
            ("UFUNCTION(Server, Reliable) int32 ServerA();", "remote calls return nothing"),
            ("UFUNCTION(Client, Reliable) void ClientA(int32& Out);", "takes Out by reference to write it"),
            ("UFUNCTION(NetMulticast, Reliable) void MulticastA() const;", "const remote call"),
            ("UFUNCTION(Server, Reliable) static void ServerA();", "static remote call"),
        ]
        for member, message in cases:
            with self.subTest(message):
                self.assertRefused("UCLASS()\nclass ABwA : public AActor { GENERATED_BODY() " + member + " };",
                                   message)

    def test_the_generated_header_is_included_last(self):
        text = '#pragma once\n#include "BwFixture.generated.h"\n#include "Other.h"\nUENUM()\nenum class EBwA : uint8 { A };\n'
        with self.assertRaises(Tool.HeaderError) as caught:
            Tool.process("BwTest", PACKAGE, "BwFixture.h", text)
        self.assertIn("must be the last include", caught.exception.message)
        with self.assertRaises(Tool.HeaderError) as caught:
            Tool.process("BwTest", PACKAGE, "BwFixture.h", "#pragma once\nUENUM()\nenum class EBwA : uint8 { A };\n")
        self.assertIn('includes "BwFixture.generated.h"', caught.exception.message)

    def test_comments_strings_and_disabled_code_hold_no_marks(self):
        parser = parse("""\
            // USTRUCT() in a comment
            const char* Text = "USTRUCT() { }";
            const char* Raw = R"x(UCLASS() } { )x";
            const char Quote = '"';
            #if 0
            USTRUCT()
            struct FBwDisabled { int32 A; };
            #endif
            #define BW_MACRO(X) \\
                USTRUCT() X
            USTRUCT()
            struct FBwKept
            {
                GENERATED_BODY()
            };
            """)
        self.assertEqual([r.name for r in parser.records], ["FBwKept"])


class HeaderToolRunTest(unittest.TestCase):
    """The tool as the build runs it."""

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.temp.name, "Module")
        self.out = os.path.join(self.temp.name, "Generated")
        os.makedirs(os.path.join(self.root, "Rules"))

    def tearDown(self):
        self.temp.cleanup()

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def run_tool(self, *rels, sources=None):
        list_path = os.path.join(self.temp.name, "headers.txt")
        with open(list_path, "w", encoding="utf-8") as f:
            f.write("\n".join(rels) + "\n")
        arguments = ["--module", "BwTest", "--root", self.root, "--out", self.out, "--list", list_path]
        if sources is not None:
            sources_path = os.path.join(self.temp.name, "sources.txt")
            with open(sources_path, "w", encoding="utf-8") as f:
                f.write("\n".join(sources) + "\n")
            arguments += ["--sources", sources_path]
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            code = Tool.main(arguments)
        return code, errors.getvalue()

    REPLICATED_ACTOR = """\
UCLASS()
class ABwTower : public AActor
{
    GENERATED_BODY()
public:
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    UPROPERTY(Replicated) int32 Tier = 1;
    UPROPERTY(ReplicatedUsing = OnRep_Spec) int32 Spec = 0;
    UPROPERTY() int32 HostOnly = 0;
    UFUNCTION() void OnRep_Spec();
};
"""

    def replication_errors(self, source_body, header_body=None):
        self.write("Rules/BwTower.h", header(header_body or self.REPLICATED_ACTOR, "BwTower"))
        self.write("Rules/BwTower.cpp", '#include "BwTower.h"\n' + source_body)
        code, errors = self.run_tool("Rules/BwTower.h", sources=[os.path.join(self.root, "Rules/BwTower.cpp")])
        return code, errors.strip()

    def test_a_replicated_field_left_out_of_its_list_is_refused(self):
        listed = ("void ABwTower::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n"
                  "{\n    Super::GetLifetimeReplicatedProps(OutLifetimeProps);\n"
                  "    DOREPLIFETIME_CONDITION(ABwTower, Spec, COND_InitialOnly);\nMORE}\n")
        self.assertEqual(self.replication_errors(listed.replace("MORE", "    DOREPLIFETIME(ABwTower, Tier);\n")), (0, ""))

        code, errors = self.replication_errors(listed.replace("MORE", "    // DOREPLIFETIME(ABwTower, Tier);\n"))
        self.assertEqual(code, 1)
        path = os.path.join(self.root, "Rules/BwTower.h")
        self.assertEqual(errors, f"{path}:11: ABwTower::Tier is marked Replicated but "
                                 "ABwTower::GetLifetimeReplicatedProps (BwTower.cpp) doesn't list it, so it would "
                                 "never replicate")

        code, errors = self.replication_errors(listed.replace("MORE", "    DOREPLIFETIME(ABwTower, Tier);\n"
                                                             "    DOREPLIFETIME(ABwTower, HostOnly);\n"))
        self.assertEqual(code, 1)
        self.assertEqual(errors, f"{os.path.join(self.root, 'Rules/BwTower.cpp')}:7: GetLifetimeReplicatedProps lists "
                                 "ABwTower::HostOnly, which is not marked Replicated")

    def test_a_class_with_replicated_fields_needs_a_list(self):
        body = self.REPLICATED_ACTOR.replace(
            "    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n", "")
        code, errors = self.replication_errors("", body)
        self.assertEqual(code, 1)
        self.assertIn("ABwTower marks fields Replicated (Tier, Spec) but declares no GetLifetimeReplicatedProps", errors)
        code, errors = self.replication_errors("")
        self.assertIn("ABwTower::GetLifetimeReplicatedProps is not defined in the module's sources", errors)
        # A list written in the class is read there.
        inline = self.REPLICATED_ACTOR.replace(
            "const override;", "const override\n    {\n        DOREPLIFETIME(ABwTower, Tier);\n"
                               "        DOREPLIFETIME(ABwTower, Spec);\n    }")
        self.assertEqual(self.replication_errors("", inline), (0, ""))

    def test_outputs_are_written_once_and_errors_name_the_file_and_line(self):
        self.write("Rules/BwGood.h", header("USTRUCT()\nstruct FBwGood { GENERATED_BODY() UPROPERTY() int32 A; };\n",
                                            "BwGood"))
        self.write("Rules/BwPlain.h", "#pragma once\nstruct FPlain { int32 A; };\n")
        code, errors = self.run_tool("Rules/BwGood.h", "Rules/BwPlain.h")
        self.assertEqual((code, errors), (0, ""))
        source = os.path.join(self.out, "Rules", "BwGood.h.gen.cpp")
        generated = os.path.join(self.out, "Inc", "BwGood.generated.h")
        self.assertTrue(os.path.getsize(source) > 0)
        self.assertEqual(os.path.getsize(os.path.join(self.out, "Rules", "BwPlain.h.gen.cpp")), 0)
        stamps = (os.stat(source).st_mtime_ns, os.stat(generated).st_mtime_ns)

        # Unchanged text is not written again, so the build recompiles nothing.
        os.utime(os.path.join(self.root, "Rules", "BwGood.h"))
        self.assertEqual(self.run_tool("Rules/BwGood.h", "Rules/BwPlain.h")[0], 0)
        self.assertEqual((os.stat(source).st_mtime_ns, os.stat(generated).st_mtime_ns), stamps)

        self.write("Rules/BwPlain.h", header("USTRUCT()\nstruct FBwBad\n{\n    GENERATED_BODY()\n    int32 Lost;\n};\n",
                                             "BwPlain"))
        code, errors = self.run_tool("Rules/BwGood.h", "Rules/BwPlain.h")
        self.assertEqual(code, 1)
        path = os.path.join(self.root, "Rules/BwPlain.h")
        self.assertEqual(errors.strip(),
                         f"{path}:9: FBwBad::Lost is not reflected: mark it UPROPERTY() or BW_NOT_REFLECTED")

    def test_two_reflected_headers_may_not_share_a_name(self):
        os.makedirs(os.path.join(self.root, "Other"))
        body = "USTRUCT()\nstruct {} {{ GENERATED_BODY() }};\n"
        self.write("Rules/BwSame.h", header(body.format("FBwOne"), "BwSame"))
        self.write("Other/BwSame.h", header(body.format("FBwTwo"), "BwSame"))
        code, errors = self.run_tool("Rules/BwSame.h", "Other/BwSame.h")
        self.assertEqual(code, 1)
        self.assertIn("give one of them another name", errors)


if __name__ == "__main__":
    unittest.main()
