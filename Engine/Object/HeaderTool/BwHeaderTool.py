#!/usr/bin/env python3
"""The header tool: reads every header of a module and writes the reflection tables of the enumerations,
structures and classes marked UENUM(), USTRUCT() and UCLASS().

For each header Dir/Name.h it writes Out/Dir/Name.h.gen.cpp (the tables, compiled into the module) and
Out/Inc/Name.generated.h (what GENERATED_BODY() expands to; the header includes it last). A header that
declares no reflected type gets an empty source and a header that only says so. Files are rewritten only
when their text changes, so the build recompiles only what a change touched.

Field types are never parsed: the tables name each member (offset and decltype) and C++ templates pick the
property kind from the type. The declared type text is kept for messages only. A data member of a USTRUCT
that is neither UPROPERTY() nor BW_NOT_REFLECTED is an error, so no field is silently left out of saves.

Replicated fields are listed by hand in GetLifetimeReplicatedProps (the order and the conditions are the
class's to choose). With the module's sources (--sources) the tool reads those lists and refuses a field
marked Replicated that its class's list leaves out (it would never replicate) and a list entry that names a
field not marked Replicated.
"""
import argparse
import hashlib
import json
import os
import re
import sys

# Script packages of the engine's own libraries, named as the engine names them ("/Script/CoreUObject.Vector",
# "/Script/Engine.Actor"); every other library's package is its own name ("/Script/BwCore.BwGameRules") unless
# the build names one (--package: the game plug-in's layers all stand under BwCore).
SCRIPT_PACKAGES = {"EngineObject": "CoreUObject", "EngineFramework": "Engine", "EngineRender": "Engine"}

PROPERTY_FLAGS = {
    "EditAnywhere": ["CPF_Edit"],
    "EditDefaultsOnly": ["CPF_Edit", "CPF_DisableEditOnInstance"],
    "EditInstanceOnly": ["CPF_Edit", "CPF_DisableEditOnTemplate"],
    "VisibleAnywhere": ["CPF_Edit", "CPF_EditConst"],
    "VisibleDefaultsOnly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"],
    "VisibleInstanceOnly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"],
    "BlueprintReadWrite": ["CPF_BlueprintVisible"],
    "BlueprintReadOnly": ["CPF_BlueprintVisible", "CPF_BlueprintReadOnly"],
    "BlueprintAssignable": ["CPF_BlueprintAssignable"],
    "BlueprintCallable": ["CPF_BlueprintCallable"],
    "Replicated": ["CPF_Net"],
    "NotReplicated": ["CPF_RepSkip"],
    "Config": ["CPF_Config"],
    "GlobalConfig": ["CPF_Config", "CPF_GlobalConfig"],
    "Transient": ["CPF_Transient"],
    "DuplicateTransient": ["CPF_DuplicateTransient"],
    "TextExportTransient": ["CPF_TextExportTransient"],
    "SkipSerialization": ["CPF_SkipSerialization"],
    "SaveGame": ["CPF_SaveGame"],
    "Instanced": ["CPF_InstancedReference", "CPF_ExportObject"],
    "Export": ["CPF_ExportObject"],
    "EditFixedSize": ["CPF_EditFixedSize"],
    "NoClear": ["CPF_NoClear"],
    "Interp": ["CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"],
    "NonTransactional": ["CPF_NonTransactional"],
    "AdvancedDisplay": ["CPF_AdvancedDisplay"],
    "SimpleDisplay": ["CPF_SimpleDisplay"],
    "AssetRegistrySearchable": ["CPF_AssetRegistrySearchable"],
}
PROPERTY_META_SPECIFIERS = {"Category", "BlueprintGetter", "BlueprintSetter", "DisplayName"}

CLASS_FLAGS = {
    "Abstract": "CLASS_Abstract",
    "Transient": "CLASS_Transient",
    "DefaultConfig": "CLASS_DefaultConfig",
    "GlobalUserConfig": "CLASS_GlobalUserConfig",
    "ProjectUserConfig": "CLASS_ProjectUserConfig",
    "PerObjectConfig": "CLASS_PerObjectConfig",
    "ConfigDoNotCheckDefaults": "CLASS_ConfigDoNotCheckDefaults",
    "NotPlaceable": "CLASS_NotPlaceable",
    "EditInlineNew": "CLASS_EditInlineNew",
    "Const": "CLASS_Const",
    "DefaultToInstanced": "CLASS_DefaultToInstanced",
    "Deprecated": "CLASS_Deprecated",
    "HideDropdown": "CLASS_HideDropDown",
    "MinimalAPI": "CLASS_MinimalAPI",
}
# Specifiers that only describe the class to editors and scripts: kept as metadata.
CLASS_META_SPECIFIERS = {
    "BlueprintType", "NotBlueprintType", "Blueprintable", "NotBlueprintable", "ClassGroup", "HideCategories",
    "ShowCategories", "AutoExpandCategories", "AutoCollapseCategories", "CollapseCategories",
    "DontCollapseCategories", "HideFunctions", "DisplayName",
}
STRUCT_META_SPECIFIERS = {"BlueprintType", "NotBlueprintType", "Atomic", "Immutable", "DisplayName"}
ENUM_META_SPECIFIERS = {"BlueprintType", "Flags", "DisplayName"}

FUNCTION_FLAGS = {
    "Server": ["FUNC_Net", "FUNC_NetServer", "FUNC_Event"],
    "Client": ["FUNC_Net", "FUNC_NetClient", "FUNC_Event"],
    "NetMulticast": ["FUNC_Net", "FUNC_NetMulticast", "FUNC_Event"],
    "Reliable": ["FUNC_NetReliable"],
    "Unreliable": [],
    "WithValidation": ["FUNC_NetValidate"],
    "BlueprintCallable": ["FUNC_BlueprintCallable"],
    "BlueprintPure": ["FUNC_BlueprintCallable", "FUNC_BlueprintPure"],
    "BlueprintImplementableEvent": ["FUNC_BlueprintEvent", "FUNC_Event"],
    "BlueprintNativeEvent": ["FUNC_BlueprintEvent", "FUNC_Event"],
    "BlueprintAuthorityOnly": ["FUNC_BlueprintAuthorityOnly"],
    "BlueprintCosmetic": ["FUNC_BlueprintCosmetic"],
    "Exec": ["FUNC_Exec"],
}
FUNCTION_META_SPECIFIERS = {"Category", "CallInEditor", "DisplayName"}
# The specifiers that make a function a remote call: its body is generated, its work is X_Implementation.
REMOTE_CALL_SPECIFIERS = {"Server", "Client", "NetMulticast"}
# The function that lists a class's replicated fields, and the macros that list one each.
LIFETIME_FUNCTION = "GetLifetimeReplicatedProps"
LIFETIME_MACROS = {"DOREPLIFETIME", "DOREPLIFETIME_CONDITION"}
REPLICATED_SPECIFIERS = {"Replicated", "ReplicatedUsing"}

TRIVIAL_HEADER = "// Written by the header tool: the header that includes this declares no reflected type.\n"

# Words that may open a declaration without being part of its type.
DECL_SPECIFIERS = {"mutable", "static", "inline", "constexpr", "constinit", "thread_local", "virtual", "explicit",
                   "extern", "FORCEINLINE"}
ELABORATED = {"class", "struct", "enum", "union", "typename"}
# Calls whose parentheses are part of a declaration's head rather than a parameter list.
HEAD_CALLS = {"decltype", "alignas", "__attribute__", "__declspec", "noexcept", "sizeof", "alignof", "throw"}


class HeaderError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line
        self.message = message


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind  # "id", "num", "str", "chr", "punct", "eof"
        self.text = text
        self.line = line

    def __repr__(self):
        return f"{self.kind}:{self.text}@{self.line}"


IDENT_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
STRING_PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
# One pattern for every token and everything between tokens; the loop below looks at which group matched.
TOKEN_RE = re.compile(r"""
    (?P<nl>\n)
  | (?P<ws>[ \t\r\f\v]+|\\\n)
  | (?P<comment>//(?:[^\n\\]|\\.|\\\n)*|/\*.*?(?:\*/|\Z))
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
  | (?P<str>"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<hash>\#)
  | (?P<punct>::|->|\.\.\.|[^\s])
""", re.S | re.X)
DIRECTIVE_RE = re.compile(r"(?:[^\n\\/]|\\\n|\\.|/\*.*?\*/|/(?![/*]))*", re.S)
INCLUDE_RE = re.compile(r'include\s*([<"])([^>"]*)[>"]')


def tokenize(text):
    """Splits C++ text into tokens; drops comments and preprocessor lines, keeping the #include targets and
    skipping #if 0 blocks. Returns (tokens, includes) with includes a list of (line, target)."""
    tokens = []
    includes = []
    pos = 0
    n = len(text)
    line = 1
    at_line_start = True
    if_zero_depth = 0  # > 0 while inside an #if 0 block (counting the #if lines nested in it)
    while pos < n:
        m = TOKEN_RE.match(text, pos)
        kind = m.lastgroup
        value = m.group(kind)
        if kind == "nl":
            line += 1
            at_line_start = True
            pos = m.end()
            continue
        if kind in ("ws", "comment"):
            line += value.count("\n")
            pos = m.end()
            if kind == "comment" and value.startswith("/*") and not value.endswith("*/"):
                raise HeaderError(line, "a comment is never closed")
            continue
        if kind == "hash" and at_line_start:
            directive_match = DIRECTIVE_RE.match(text, m.end())
            directive = directive_match.group(0)
            start_line = line
            line += directive.count("\n")
            pos = directive_match.end()
            if text.startswith("//", pos):
                while pos < n and text[pos] != "\n":
                    pos += 1
            directive = re.sub(r"\\\n|/\*.*?\*/", " ", directive, flags=re.S).strip()
            word = IDENT_RE.match(directive)
            word = word.group(0) if word else ""
            if if_zero_depth:
                if word in ("if", "ifdef", "ifndef"):
                    if_zero_depth += 1
                elif word == "endif" or (word in ("else", "elif") and if_zero_depth == 1):
                    if_zero_depth -= 1
            elif word == "if" and directive[2:].strip() == "0":
                if_zero_depth = 1
            elif word == "include":
                included = INCLUDE_RE.match(directive)
                if included:
                    includes.append((start_line, included.group(2)))
            continue
        at_line_start = False
        if if_zero_depth:
            # Inside #if 0 only directives matter: skip to the end of the line.
            end = text.find("\n", pos)
            pos = n if end < 0 else end
            continue
        if kind == "id" and m.end() < n and text[m.end()] in "\"'":
            if value in RAW_PREFIXES and text[m.end()] == '"':
                pos, line = _read_raw_string(text, m.end(), line, tokens)
                continue
            if value in STRING_PREFIXES:
                pos = m.end()
                continue  # the literal itself is the next token
        if kind == "str":
            tokens.append(Token("str" if value[0] == '"' else "chr", value, line))
        elif kind == "punct" and value in "\"'":
            raise HeaderError(line, "a string or character literal is not closed on its line")
        else:
            tokens.append(Token("punct" if kind in ("punct", "hash") else kind, value, line))
        pos = m.end()
    tokens.append(Token("eof", "", line))
    return tokens, includes


def _read_raw_string(text, i, line, tokens):
    # text[i] is the opening quote of R"delimiter( ... )delimiter"
    start_line = line
    open_paren = text.find("(", i)
    if open_paren < 0:
        raise HeaderError(line, "a raw string literal has no opening parenthesis")
    delimiter = text[i + 1:open_paren]
    closing = ")" + delimiter + '"'
    end = text.find(closing, open_paren)
    if end < 0:
        raise HeaderError(line, "a raw string literal is not closed")
    end += len(closing)
    line += text.count("\n", i, end)
    tokens.append(Token("str", text[i:end], start_line))
    return end, line


def unquote(literal):
    """The text of a plain string literal, with the simple escapes resolved."""
    if not literal.startswith('"'):
        return literal
    body = literal[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
    while i < len(body):
        ch = body[i]
        if ch == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
            continue
        out.append(ch)
        i += 1
    return "".join(out)


def join_type(tokens):
    """Declared type text as the engine writes it: no spaces except between two words."""
    out = ""
    prev_word = False
    for tok in tokens:
        if tok.kind == "id" and tok.text in ELABORATED:
            continue
        word = tok.kind in ("id", "num")
        if word and prev_word:
            out += " "
        out += tok.text
        prev_word = word
    return out


class Specifier:
    def __init__(self, key, value, line, meta=None):
        self.key = key
        self.value = value  # text or None
        self.line = line
        self.meta = meta  # list of (key, value) for meta = (...)


class Field:
    def __init__(self, name, type_text, line, specifiers):
        self.name = name
        self.type_text = type_text
        self.line = line
        self.specifiers = specifiers


class Param:
    def __init__(self, name, type_text):
        self.name = name
        self.type_text = type_text


class Function:
    def __init__(self, name, line, specifiers, params, return_text, is_static, is_const, access):
        self.name = name
        self.line = line
        self.specifiers = specifiers
        self.params = params
        self.return_text = return_text
        self.is_static = is_static
        self.is_const = is_const
        self.access = access

    @property
    def is_remote(self):
        return any(s.key in REMOTE_CALL_SPECIFIERS for s in self.specifiers)


class EnumEntry:
    def __init__(self, name, line, meta):
        self.name = name
        self.line = line
        self.meta = meta


class Enum:
    def __init__(self, name, line, underlying, scoped, specifiers, entries):
        self.name = name
        self.line = line
        self.underlying = underlying
        self.scoped = scoped
        self.specifiers = specifiers
        self.entries = entries


class Record:
    """A reflected structure or class."""

    def __init__(self, kind, name, line, super_name, specifiers):
        self.kind = kind  # "struct" or "class"
        self.name = name
        self.line = line
        self.super_name = super_name
        self.specifiers = specifiers
        self.fields = []
        self.functions = []
        self.body_line = None
        # Every member function the body declares, reflected or not, by name.
        self.declared_functions = set()
        # The body of a GetLifetimeReplicatedProps written in the class, as tokens; None when it is not.
        self.lifetime_body = None


class Declaration:
    """One member declaration as read from a body."""

    def __init__(self):
        self.line = 0
        self.is_function = False
        self.is_static = False
        self.is_const_member = False  # "const" after a function's parameters
        self.name = None
        self.names = []  # every declarator's name of a data member
        self.type_tokens = []
        self.bitfield = False
        self.array_dims = []
        self.params = None  # tokens of a function's parameter list
        self.return_tokens = []
        self.has_const_type = False
        self.is_reference = False
        self.has_body = False
        self.body_tokens = []


class Parser:
    def __init__(self, tokens):
        self.tokens = tokens
        self.pos = 0
        self.enums = []
        self.records = []

    # --- cursor helpers
    def peek(self, offset=0):
        index = self.pos + offset
        return self.tokens[index] if index < len(self.tokens) else self.tokens[-1]

    def next(self):
        tok = self.peek()
        if tok.kind != "eof":
            self.pos += 1
        return tok

    def at(self, text, offset=0):
        tok = self.peek(offset)
        return tok.kind != "str" and tok.kind != "chr" and tok.text == text and tok.kind != "eof"

    def expect(self, text, what):
        tok = self.peek()
        if not self.at(text):
            raise HeaderError(tok.line, f"expected {what}, found \"{tok.text}\"" if tok.kind != "eof"
                              else f"expected {what} before the end of the file")
        return self.next()

    def expect_id(self, what):
        tok = self.peek()
        if tok.kind != "id":
            raise HeaderError(tok.line, f"expected {what}, found \"{tok.text}\"")
        return self.next()

    def skip_group(self):
        """Skips a balanced (), [] or {} group starting at the current token; returns the inner tokens."""
        open_tok = self.next()
        pairs = {"(": ")", "[": "]", "{": "}"}
        closers = [pairs[open_tok.text]]
        inner = []
        while closers:
            tok = self.next()
            if tok.kind == "eof":
                raise HeaderError(open_tok.line, f"\"{open_tok.text}\" is never closed")
            if tok.kind == "punct" and tok.text in pairs:
                closers.append(pairs[tok.text])
            elif tok.kind == "punct" and tok.text in ")]}":
                if tok.text != closers[-1]:
                    raise HeaderError(tok.line, f"\"{tok.text}\" closes nothing that is open here")
                closers.pop()
                if not closers:
                    break
            inner.append(tok)
        return inner

    def skip_angles(self):
        """Skips a <...> group (template parameters or arguments) starting at the current token."""
        open_tok = self.next()
        depth = 1
        while depth:
            tok = self.peek()
            if tok.kind == "eof":
                raise HeaderError(open_tok.line, "\"<\" is never closed")
            if tok.kind == "punct" and tok.text in "([{":
                self.skip_group()
                continue
            self.next()
            if tok.kind == "punct" and tok.text == "<":
                depth += 1
            elif tok.kind == "punct" and tok.text == ">":
                depth -= 1

    # --- the file
    def parse(self):
        self.parse_scope(scope="global")
        return self

    def parse_scope(self, scope):
        """Reads declarations until the scope's closing brace (or the end of the file at global scope)."""
        while True:
            tok = self.peek()
            if tok.kind == "eof":
                if scope != "global":
                    raise HeaderError(tok.line, "a namespace is never closed")
                return
            if self.at("}"):
                if scope == "global":
                    raise HeaderError(tok.line, "\"}\" closes nothing that is open here")
                self.next()
                return
            if tok.kind == "id":
                if tok.text in ("UENUM", "USTRUCT", "UCLASS"):
                    if scope != "global":
                        raise HeaderError(tok.line, f"{tok.text}() types must be declared at global scope, "
                                                    "outside any namespace")
                    if tok.text == "UENUM":
                        self.parse_enum()
                    else:
                        self.parse_record("struct" if tok.text == "USTRUCT" else "class")
                    continue
                if tok.text in ("UINTERFACE", "UDELEGATE"):
                    raise HeaderError(tok.line, f"{tok.text}() is not supported by the header tool")
                if tok.text in ("UPROPERTY", "UFUNCTION", "GENERATED_BODY", "UMETA"):
                    raise HeaderError(tok.line, f"{tok.text}() outside a USTRUCT() or UCLASS() body")
                if tok.text == "namespace":
                    self.next()
                    while not self.at("{") and not self.at(";") and self.peek().kind != "eof":
                        self.next()
                    if self.at("{"):
                        self.next()
                        self.parse_scope(scope="namespace")
                    else:
                        self.next()
                    continue
                if tok.text == "extern" and self.peek(1).kind == "str" and self.at("{", 2):
                    self.pos += 3
                    self.parse_scope(scope="namespace")
                    continue
            if self.at("{"):
                self.skip_unreflected_block()
                continue
            self.next()

    def skip_unreflected_block(self):
        """Skips a {} block that is no reflected body (a function, a plain class); marks inside it are errors."""
        open_tok = self.peek()
        inner = self.skip_group()
        for tok in inner:
            if tok.kind == "id" and tok.text in ("UPROPERTY", "UFUNCTION", "GENERATED_BODY", "USTRUCT", "UCLASS",
                                                  "UENUM"):
                raise HeaderError(tok.line, f"{tok.text}() inside a type or block that is not reflected "
                                            f"(opened on line {open_tok.line}): mark the type USTRUCT() or UCLASS()")

    # --- specifiers
    def parse_specifiers(self, macro):
        """Reads (A, B = C, meta = (D = "E")) after a U-macro; returns a list of Specifier."""
        if not self.at("("):
            raise HeaderError(macro.line, f"{macro.text} needs its parentheses: {macro.text}()")
        inner = self.skip_group()
        return parse_specifier_list(inner, macro.line)

    # --- enumerations
    def parse_enum(self):
        macro = self.next()
        specifiers = self.parse_specifiers(macro)
        check_specifiers(specifiers, (), ENUM_META_SPECIFIERS, "UENUM")
        self.expect("enum", "\"enum\" after UENUM()")
        scoped = False
        if self.at("class") or self.at("struct"):
            self.next()
            scoped = True
        name_tok = self.expect_id("the enumeration's name")
        name = name_tok.text
        if not name.startswith("E") or len(name) < 2:
            raise HeaderError(name_tok.line, f"the reflected enumeration {name} must be named E...")
        if not self.at(":"):
            raise HeaderError(name_tok.line, f"{name} needs an underlying type, as in enum class {name} : uint8")
        self.next()
        underlying = []
        while not self.at("{"):
            tok = self.next()
            if tok.kind == "eof" or self.at(";"):
                raise HeaderError(name_tok.line, f"{name} has no body")
            underlying.append(tok)
        self.next()
        entries = []
        while True:
            if self.at("}"):
                self.next()
                break
            entry_tok = self.expect_id(f"an enumerator of {name}")
            meta = []
            while not self.at(",") and not self.at("}"):
                tok = self.peek()
                if tok.kind == "eof":
                    raise HeaderError(name_tok.line, f"the body of {name} is never closed")
                if tok.kind == "id" and tok.text == "UMETA":
                    umeta = self.next()
                    for spec in self.parse_specifiers(umeta):
                        if spec.key.lower() == "meta":
                            raise HeaderError(spec.line, "UMETA() takes its keys directly, without meta = (...)")
                        meta.append((spec.key, spec.value if spec.value is not None else ""))
                    continue
                if tok.kind == "punct" and tok.text in "([{":
                    self.skip_group()
                    continue
                self.next()
            if self.at(","):
                self.next()
            if any(e.name == entry_tok.text for e in entries):
                raise HeaderError(entry_tok.line, f"{name}::{entry_tok.text} is declared twice")
            entries.append(EnumEntry(entry_tok.text, entry_tok.line, meta))
        self.expect(";", f"\";\" after the body of {name}")
        if not entries:
            raise HeaderError(name_tok.line, f"{name} has no enumerators")
        self.enums.append(Enum(name, name_tok.line, join_type(underlying), scoped, specifiers, entries))

    # --- structures and classes
    def parse_record(self, kind):
        macro = self.next()
        specifiers = self.parse_specifiers(macro)
        if kind == "struct":
            check_specifiers(specifiers, (), STRUCT_META_SPECIFIERS, "USTRUCT")
        else:
            check_specifiers(specifiers, CLASS_FLAGS, CLASS_META_SPECIFIERS, "UCLASS", named={"Config"})
        keyword = self.peek()
        if not self.at(kind):
            raise HeaderError(keyword.line, f"{macro.text}() is followed by \"{kind}\", found \"{keyword.text}\"")
        self.next()
        name_tok = None
        while True:
            tok = self.peek()
            if tok.kind == "id" and tok.text in ("alignas", "__attribute__"):
                self.next()
                self.skip_group()
                continue
            if self.at("[") and self.at("[", 1):
                self.skip_group()
                continue
            # An export macro (BWCORE_API) may stand before the name.
            if tok.kind == "id" and tok.text.endswith("_API") and self.peek(1).kind == "id":
                self.next()
                continue
            name_tok = self.expect_id(f"the {kind}'s name")
            break
        name = name_tok.text
        prefixes = ("F",) if kind == "struct" else ("U", "A")
        if not name.startswith(prefixes) or len(name) < 2:
            raise HeaderError(name_tok.line, f"the reflected {kind} {name} must be named "
                                             f"{' or '.join(p + '...' for p in prefixes)}")
        if self.at("final"):
            self.next()
        if self.at("<"):
            raise HeaderError(name_tok.line, f"{name} is a template: templates can't be reflected")
        bases = []
        if self.at(":"):
            self.next()
            current = []
            while not self.at("{"):
                tok = self.peek()
                if tok.kind == "eof" or self.at(";"):
                    raise HeaderError(name_tok.line, f"{name} has no body")
                if self.at("<"):
                    start = self.pos
                    self.skip_angles()
                    current.extend(self.tokens[start:self.pos])
                    continue
                self.next()
                if tok.kind == "punct" and tok.text == ",":
                    bases.append(current)
                    current = []
                    continue
                if tok.kind == "id" and tok.text in ("public", "protected", "private", "virtual"):
                    if tok.text == "virtual":
                        raise HeaderError(tok.line, f"{name} inherits virtually: reflected types can't")
                    if tok.text != "public" and not current:
                        raise HeaderError(tok.line, f"{name} must inherit publicly")
                    continue
                current.append(tok)
            bases.append(current)
        if not self.at("{"):
            tok = self.peek()
            raise HeaderError(tok.line, f"{name} is declared without a body: reflected types need their body here")
        super_name = join_type(bases[0]) if bases else None
        if kind == "struct" and len(bases) > 1:
            raise HeaderError(name_tok.line, f"{name} has several bases: a USTRUCT() has at most one")
        if kind == "class" and super_name is None and name != "UObject":
            raise HeaderError(name_tok.line, f"{name} has no base: every UCLASS() derives from a reflected class")
        record = Record(kind, name, name_tok.line, super_name, specifiers)
        self.next()
        self.parse_body(record)
        self.expect(";", f"\";\" after the body of {name}")
        if record.body_line is None:
            raise HeaderError(name_tok.line, f"{name} needs GENERATED_BODY() at the top of its body")
        self.records.append(record)

    def parse_body(self, record):
        access = "public" if record.kind == "struct" else "private"
        seen = {}
        while True:
            tok = self.peek()
            if tok.kind == "eof":
                raise HeaderError(record.line, f"the body of {record.name} is never closed")
            if self.at("}"):
                self.next()
                return
            if self.at(";"):
                self.next()
                continue
            if tok.kind == "id" and tok.text in ("public", "protected", "private") and self.at(":", 1):
                access = tok.text
                self.pos += 2
                continue
            if tok.kind == "id" and tok.text == "GENERATED_BODY":
                self.next()
                self.expect("(", "\"(\" after GENERATED_BODY")
                self.expect(")", "\")\": GENERATED_BODY() takes nothing")
                if record.body_line is not None:
                    raise HeaderError(tok.line, f"{record.name} has GENERATED_BODY() twice")
                record.body_line = tok.line
                if record.kind == "class":
                    access = "private"
                continue
            if tok.kind == "id" and tok.text == "UPROPERTY":
                macro = self.next()
                specifiers = self.parse_specifiers(macro)
                decl = self.read_declaration()
                self.add_field(record, macro, specifiers, decl, seen)
                continue
            if tok.kind == "id" and tok.text == "UFUNCTION":
                macro = self.next()
                specifiers = self.parse_specifiers(macro)
                if record.kind == "struct":
                    raise HeaderError(macro.line, f"UFUNCTION() in the USTRUCT() {record.name}: only classes "
                                                  "have reflected functions")
                decl = self.read_declaration()
                self.add_function(record, macro, specifiers, decl, access, seen)
                continue
            if tok.kind == "id" and tok.text == "BW_NOT_REFLECTED":
                self.next()
                self.read_declaration()
                continue
            if tok.kind == "id" and tok.text in ("GENERATED_USTRUCT_BODY", "GENERATED_UCLASS_BODY"):
                raise HeaderError(tok.line, f"{tok.text}() is the old form: write GENERATED_BODY()")
            if tok.kind == "id" and tok.text in ("UMETA", "USTRUCT", "UCLASS", "UENUM", "UINTERFACE"):
                raise HeaderError(tok.line, f"{tok.text}() inside the body of {record.name}: reflected types "
                                            "are declared at global scope")
            if tok.kind == "id" and tok.text in ("friend", "using", "typedef", "static_assert"):
                self.read_declaration()
                continue
            if tok.kind == "id" and tok.text == "template":
                self.next()
                if self.at("<"):
                    self.skip_angles()
                self.read_declaration()
                continue
            if tok.kind == "id" and tok.text in ("struct", "class", "union", "enum") and self.is_nested_type():
                self.skip_nested_type(record)
                continue
            decl = self.read_declaration()
            if decl.is_function and decl.name:
                record.declared_functions.add(decl.name)
                if decl.name == LIFETIME_FUNCTION and decl.has_body:
                    record.lifetime_body = decl.body_tokens
            if record.kind == "struct" and not decl.is_function and not decl.is_static and decl.names:
                for name in decl.names:
                    raise HeaderError(decl.line, f"{record.name}::{name} is not reflected: mark it UPROPERTY() "
                                                 "or BW_NOT_REFLECTED")

    def is_nested_type(self):
        """At "struct"/"class"/"union"/"enum": does a type definition follow (rather than a member whose type
        is written with the keyword, as in "class UFoo* Foo;")?"""
        i = 1
        if self.at("class", i) or self.at("struct", i):
            i += 1  # enum class
        tok = self.peek(i)
        if self.at("{", i):
            return True
        if tok.kind != "id":
            return False
        i += 1
        while self.peek(i).kind == "id" and self.peek(i).text == "final":
            i += 1
        return self.at("{", i) or (self.at(":", i) and not self.at(":", i + 1))

    def skip_nested_type(self, record):
        keyword = self.next()
        while not self.at("{"):
            if self.peek().kind == "eof":
                raise HeaderError(keyword.line, "a nested type is never opened")
            self.next()
        body_line = self.peek().line
        inner = self.skip_group()
        for tok in inner:
            if tok.kind == "id" and tok.text in ("UPROPERTY", "UFUNCTION", "GENERATED_BODY"):
                raise HeaderError(tok.line, f"{tok.text}() inside a nested type of {record.name} (line "
                                            f"{body_line}): nested types can't be reflected")
        # A definition may declare members as it ends: "} Member;"
        decl = self.read_declaration()
        if record.kind == "struct" and decl.names:
            raise HeaderError(decl.line, f"{record.name}::{decl.names[0]} is not reflected: mark it UPROPERTY() "
                                         "or BW_NOT_REFLECTED")

    def read_declaration(self):
        """Reads one member declaration (up to its ";" or the end of its function body) and says what it is."""
        decl = Declaration()
        decl.line = self.peek().line
        head = []  # tokens of the declaration before its initializer
        angle = 0
        declarator_start = 0
        while True:
            tok = self.peek()
            if tok.kind == "eof":
                raise HeaderError(decl.line, "a declaration is never ended with \";\"")
            text = tok.text if tok.kind in ("id", "punct") else None
            if text == ";" and angle == 0:
                self.next()
                break
            if tok.kind == "id" and text == "operator":
                # operator==, operator(), operator bool: a function whatever follows.
                self.next()
                if self.at("(") and self.at(")", 1):
                    self.pos += 2
                while not self.at("("):
                    if self.peek().kind == "eof":
                        raise HeaderError(decl.line, "an operator has no parameter list")
                    self.next()
                decl.name = "operator"
                decl.return_tokens = head
                decl.params = self.skip_group()
                decl.is_function = True
                self.finish_function(decl)
                return self.finish(decl, head, declarator_start)
            if text == "<" and (angle > 0 or (head and head[-1].kind == "id")):
                angle += 1
                head.append(self.next())
                continue
            if text == ">" and angle > 0:
                angle -= 1
                head.append(self.next())
                continue
            if angle > 0:
                if text in ("(", "[", "{"):
                    start = self.pos
                    self.skip_group()
                    head.extend(self.tokens[start:self.pos])
                else:
                    head.append(self.next())
                continue
            if text == "(":
                if head and head[-1].kind == "id" and head[-1].text in HEAD_CALLS:
                    if head[-1].text in ("alignas", "__attribute__", "__declspec"):
                        head.pop()
                        self.skip_group()
                        continue
                    start = self.pos
                    self.skip_group()
                    head.extend(self.tokens[start:self.pos])
                    continue
                if self.is_declarator_group():
                    # A declarator in parentheses: a pointer to a function or to a member, a data member.
                    inner = self.skip_group()
                    names = [t for t in inner if t.kind == "id"]
                    if names:
                        decl.names.append(names[-1].text)
                        decl.name = names[-1].text
                    while self.at("(") or self.at("["):
                        self.skip_group()
                    continue
                if not head:
                    # "(...)" opening a member: not a declaration this tool knows; skip it as a function.
                    decl.is_function = True
                    self.skip_group()
                    self.finish_function(decl)
                    return self.finish(decl, head, declarator_start)
                decl.is_function = True
                decl.name = head[-1].text
                decl.return_tokens = head[:-1]
                decl.params = self.skip_group()
                self.finish_function(decl)
                return self.finish(decl, head, declarator_start)
            if text == "[":
                if self.at("[", 1):
                    self.skip_group()  # [[attribute]]
                    continue
                dims = self.skip_group()
                decl.array_dims.append(join_type(dims))
                continue
            if text in ("=", "{", ":"):
                # An initializer, a brace initializer or a bit field's width ends this declarator.
                if text == "{":
                    self.skip_group()
                else:
                    decl.bitfield = decl.bitfield or text == ":"
                    self.next()
                    self.skip_to_declaration_end()
                if not self.at(","):
                    self.expect(";", "\";\" to end the declaration")
                    break
            if self.at(","):
                self.next()
                self.note_declarator(decl, head, declarator_start)
                declarator_start = len(head)
                continue
            head.append(self.next())
        return self.finish(decl, head, declarator_start)

    def is_declarator_group(self):
        """At "(": does it hold a declarator, as in "void (*Callback)(int32)" or "int32 (UFoo::*Member)",
        rather than a parameter list?"""
        first = self.peek(1)
        if first.kind == "punct" and first.text in ("*", "&", "^"):
            return True
        i = 1
        while self.peek(i).kind == "id" or self.at("::", i):
            if self.at("::", i) and self.at("*", i + 1):
                return True
            i += 1
        return False

    def skip_to_declaration_end(self):
        """Skips an initializer: everything up to a "," or ";" outside brackets. A "<" right after a name opens
        template arguments ("= TMap<int32, float>{}"), whose commas separate no declarators."""
        angle = 0
        previous = None
        while True:
            tok = self.peek()
            if tok.kind == "eof":
                raise HeaderError(tok.line, "an initializer is never ended with \";\"")
            if tok.kind == "punct" and (tok.text == ";" or (tok.text == "," and angle == 0)):
                return
            if tok.kind == "punct" and tok.text in "([{":
                self.skip_group()
                previous = None
                continue
            if tok.kind == "punct" and tok.text in ")]}":
                raise HeaderError(tok.line, f"\"{tok.text}\" closes nothing that is open here")
            if tok.kind == "punct" and tok.text == "<" and previous is not None and previous.kind == "id" \
                    and not self.at("=", 1):
                angle += 1
            elif tok.kind == "punct" and tok.text == ">" and angle > 0:
                angle -= 1
            previous = self.next()

    def note_declarator(self, decl, head, start):
        names = [t for t in head[start:] if t.kind == "id" and t.text not in DECL_SPECIFIERS]
        if names:
            decl.names.append(names[-1].text)

    def finish_function(self, decl):
        """After a function's parameter list: its qualifiers, then ";" or its body. Anything else means the
        "function" was a macro this tool can't read, which could hide a field, so it is refused."""
        while True:
            tok = self.peek()
            if tok.kind == "eof":
                raise HeaderError(decl.line, "a function declaration is never ended")
            if self.at(";"):
                self.next()
                return
            if self.at("{"):
                decl.body_tokens = self.skip_group()
                decl.has_body = True
                return
            if tok.kind == "id" and tok.text == "const":
                decl.is_const_member = True
                self.next()
                continue
            if tok.kind == "id" and tok.text in ("volatile", "override", "final", "mutable"):
                self.next()
                continue
            if tok.kind == "id" and tok.text in ("noexcept", "throw", "__attribute__"):
                self.next()
                if self.at("("):
                    self.skip_group()
                continue
            if tok.kind == "id" and tok.text == "PURE_VIRTUAL" and self.at("(", 1):
                self.next()
                self.skip_group()
                continue
            if self.at("&"):
                self.next()
                continue
            if self.at("[") and self.at("[", 1):
                self.skip_group()
                continue
            if self.at("->") or (tok.kind == "id" and tok.text == "requires"):
                # A trailing return type or a constraint: read on to the body or the ";".
                self.next()
                while not self.at(";") and not self.at("{"):
                    if self.peek().kind == "eof":
                        raise HeaderError(decl.line, "a function declaration is never ended")
                    if self.at("(") or self.at("["):
                        self.skip_group()
                        continue
                    self.next()
                continue
            if self.at("=") and (self.at("0", 1) or self.at("default", 1) or self.at("delete", 1)):
                self.pos += 2
                continue
            if self.at(":") and not self.at(":", 1):
                # A constructor's member initializers: name(...) or name{...}, separated by commas.
                self.next()
                while True:
                    while not self.at("(") and not self.at("{"):
                        if self.peek().kind == "eof":
                            raise HeaderError(decl.line, "a constructor's initializers are never ended")
                        if self.at("<"):
                            self.skip_angles()
                            continue
                        self.next()
                    self.skip_group()
                    if self.at(","):
                        self.next()
                        continue
                    break
                continue
            name = f"{decl.name}(...)" if decl.name else "this declaration"
            raise HeaderError(tok.line, f"can't read {name} followed by \"{tok.text}\": a macro the header "
                                        "tool doesn't know? Declare it outside the reflected type's body")

    def finish(self, decl, head, declarator_start):
        words = [t.text for t in head if t.kind == "id"]
        decl.is_static = "static" in words or "typedef" in words or "using" in words or "friend" in words
        if decl.is_function:
            return decl
        if decl.name is None or declarator_start < len(head):
            self.note_declarator(decl, head, declarator_start)
        if not decl.names:
            return decl
        # The first declarator's type is the head up to its name.
        first = decl.names[0]
        name_index = None
        for i, tok in enumerate(head):
            if tok.kind == "id" and tok.text == first:
                name_index = i
        if name_index is None:
            return decl
        type_tokens = [t for t in head[:name_index] if not (t.kind == "id" and t.text in DECL_SPECIFIERS)]
        decl.type_tokens = type_tokens
        decl.name = first
        decl.has_const_type = is_top_level_const(type_tokens)
        decl.is_reference = bool(type_tokens) and type_tokens[-1].kind == "punct" and type_tokens[-1].text in "&"
        return decl

    def add_field(self, record, macro, specifiers, decl, seen):
        where = f"{record.name}::{decl.name}" if decl.name else record.name
        if decl.is_function:
            raise HeaderError(macro.line, f"UPROPERTY() marks the function {where}: use UFUNCTION()")
        if not decl.names or not decl.type_tokens:
            raise HeaderError(macro.line, "UPROPERTY() is not followed by a field")
        if len(decl.names) > 1:
            raise HeaderError(macro.line, f"UPROPERTY() marks several fields ({', '.join(decl.names)}): "
                                          "declare one field per UPROPERTY()")
        if decl.is_static:
            raise HeaderError(macro.line, f"{where} is static: only fields of an instance are reflected")
        if decl.bitfield:
            raise HeaderError(macro.line, f"{where} is a bit field: reflected booleans are plain bool")
        if decl.has_const_type:
            raise HeaderError(macro.line, f"{where} is const: reflected fields are written by loading, so they "
                                          "can't be const")
        if decl.is_reference:
            raise HeaderError(macro.line, f"{where} is a reference: reflected fields hold their values")
        check_specifiers(specifiers, PROPERTY_FLAGS, PROPERTY_META_SPECIFIERS, "UPROPERTY", named={"ReplicatedUsing"})
        keys = {s.key for s in specifiers}
        if "Replicated" in keys and "ReplicatedUsing" in keys:
            raise HeaderError(macro.line, f"{where} is both Replicated and ReplicatedUsing: ReplicatedUsing "
                                          "alone says it")
        if "NotReplicated" in keys and keys & {"Replicated", "ReplicatedUsing"}:
            raise HeaderError(macro.line, f"{where} is both replicated and NotReplicated")
        self.claim_name(record, decl.name, macro.line, seen)
        type_text = join_type(decl.type_tokens) + "".join(f"[{d}]" for d in decl.array_dims)
        record.fields.append(Field(decl.name, type_text, macro.line, specifiers))

    def add_function(self, record, macro, specifiers, decl, access, seen):
        if not decl.is_function or not decl.name or decl.name == "operator":
            raise HeaderError(macro.line, "UFUNCTION() is not followed by a function")
        where = f"{record.name}::{decl.name}"
        if decl.name == record.name or decl.name.startswith("~"):
            raise HeaderError(macro.line, f"UFUNCTION() marks a constructor or destructor of {record.name}")
        check_specifiers(specifiers, FUNCTION_FLAGS, FUNCTION_META_SPECIFIERS, "UFUNCTION")
        keys = {s.key for s in specifiers}
        net = keys & {"Server", "Client", "NetMulticast"}
        if len(net) > 1:
            raise HeaderError(macro.line, f"{where} is {' and '.join(sorted(net))}: a remote call goes one way")
        if net and not keys & {"Reliable", "Unreliable"}:
            raise HeaderError(macro.line, f"{where} is a remote call: say Reliable or Unreliable")
        if not net and keys & {"Reliable", "Unreliable", "WithValidation"}:
            raise HeaderError(macro.line, f"{where} is Reliable or Unreliable but no remote call: add Server, "
                                          "Client or NetMulticast")
        if {"Reliable", "Unreliable"} <= keys:
            raise HeaderError(macro.line, f"{where} is both Reliable and Unreliable")
        params = parse_params(decl.params, where, macro.line)
        return_tokens = [t for t in decl.return_tokens if not (t.kind == "id" and t.text in DECL_SPECIFIERS)]
        return_text = join_type(return_tokens) or "void"
        if net:
            check_remote_call(where, macro.line, decl, params, return_text)
        record.declared_functions.add(decl.name)
        self.claim_name(record, decl.name, macro.line, seen)
        record.functions.append(Function(decl.name, macro.line, specifiers, params, return_text, decl.is_static,
                                         decl.is_const_member, access))

    def claim_name(self, record, name, line, seen):
        if name in seen:
            raise HeaderError(line, f"{record.name}::{name} is reflected twice (first on line {seen[name]})")
        seen[name] = line


def check_remote_call(where, line, decl, params, return_text):
    """A remote call travels one way and its body is generated: it gives nothing back, takes nothing out, and
    its work is written as <Name>_Implementation."""
    if decl.has_body:
        raise HeaderError(line, f"{where} is a remote call, whose body the header tool writes: put its work in "
                                f"{decl.name}_Implementation")
    if decl.is_static:
        raise HeaderError(line, f"{where} is a static remote call: a remote call runs on an object")
    if decl.is_const_member:
        raise HeaderError(line, f"{where} is a const remote call: it can't be")
    if return_text != "void":
        raise HeaderError(line, f"{where} is a remote call that returns {return_text}: remote calls return nothing")
    for param in params:
        if param.type_text.endswith("&") and not param.type_text.startswith("const"):
            raise HeaderError(line, f"{where} takes {param.name} by reference to write it: remote calls take "
                                    "values or const references")


def is_top_level_const(type_tokens):
    """Whether the field itself is const ("const int32", "int32* const"), not what a pointer points at."""
    if not type_tokens:
        return False
    if type_tokens[-1].kind == "id" and type_tokens[-1].text == "const":
        return True
    if not (type_tokens[0].kind == "id" and type_tokens[0].text == "const"):
        return False
    angle = 0
    for tok in type_tokens:
        if tok.kind == "punct" and tok.text == "<":
            angle += 1
        elif tok.kind == "punct" and tok.text == ">":
            angle -= 1
        elif tok.kind == "punct" and tok.text in "*&" and angle == 0:
            return False
    return True


def split_top_level(tokens, separator=","):
    """Splits tokens at separators outside (), [], {} and <>."""
    parts = [[]]
    depth = 0
    angle = 0
    for tok in tokens:
        if tok.kind == "punct":
            if tok.text in "([{":
                depth += 1
            elif tok.text in ")]}":
                depth -= 1
            elif tok.text == "<" and depth == 0:
                angle += 1
            elif tok.text == ">" and depth == 0 and angle > 0:
                angle -= 1
            elif tok.text == separator and depth == 0 and angle == 0:
                parts.append([])
                continue
        parts[-1].append(tok)
    return parts


def parse_params(tokens, where, line):
    if not tokens or (len(tokens) == 1 and tokens[0].text == "void"):
        return []
    params = []
    for part in split_top_level(tokens):
        # A default value is no part of the parameter: cut at the first "=" outside brackets.
        cut = split_top_level(part, "=")[0]
        if not cut:
            raise HeaderError(line, f"a parameter of {where} is empty")
        if cut[-1].text == "...":
            raise HeaderError(line, f"{where} takes variable arguments: reflected functions can't")
        if cut[-1].kind != "id" or len(cut) < 2 or cut[-1].text in ("const", "int", "float", "double", "bool"):
            raise HeaderError(line, f"every parameter of {where} needs a name")
        name = cut[-1].text
        if name == "ReturnValue":
            raise HeaderError(line, f"a parameter of {where} is called ReturnValue, the name of the result")
        if any(p.name == name for p in params):
            raise HeaderError(line, f"{where} has two parameters called {name}")
        params.append(Param(name, join_type(cut[:-1])))
    return params


def parse_specifier_list(tokens, line):
    specifiers = []
    for part in split_top_level(tokens):
        if not part:
            continue
        key_tok = part[0]
        if key_tok.kind != "id":
            raise HeaderError(key_tok.line, f"\"{key_tok.text}\" is no specifier")
        if len(part) == 1:
            specifiers.append(Specifier(key_tok.text, None, key_tok.line))
            continue
        if part[1].text != "=" or len(part) < 3:
            raise HeaderError(key_tok.line, f"specifier {key_tok.text} is followed by \"{part[1].text}\"; "
                                            "expected \"=\" or \",\"")
        value = part[2:]
        if key_tok.text.lower() == "meta":
            if value[0].text != "(" or value[-1].text != ")":
                raise HeaderError(key_tok.line, "meta takes a list: meta = (Key = \"Value\", ...)")
            meta = []
            for spec in parse_specifier_list(value[1:-1], key_tok.line):
                if spec.meta is not None:
                    raise HeaderError(spec.line, "meta = (...) can't hold another meta list")
                meta.append((spec.key, spec.value if spec.value is not None else ""))
            specifiers.append(Specifier("meta", None, key_tok.line, meta))
            continue
        if len(value) == 1 and value[0].kind == "str":
            text = unquote(value[0].text)
        else:
            text = "".join(t.text if t.kind != "str" else unquote(t.text) for t in value)
        specifiers.append(Specifier(key_tok.text, text, key_tok.line))
    return specifiers


def check_specifiers(specifiers, flags, meta_keys, macro, named=()):
    """Known specifiers only, each once. Flags take no value; `named` ones (Config = Game, ReplicatedUsing =
    OnRep_X) name something and need it; metadata may have a value (Category and DisplayName need one)."""
    known = set(flags) | set(meta_keys) | set(named) | {"meta"}
    seen = set()
    for spec in specifiers:
        if spec.key not in known:
            names = ", ".join(sorted(known - {"meta"})) + ", meta"
            raise HeaderError(spec.line, f"{macro}() has no specifier \"{spec.key}\" (it knows {names})")
        if spec.key in seen and spec.key != "meta":
            raise HeaderError(spec.line, f"{macro}() names {spec.key} twice")
        seen.add(spec.key)
        if spec.key in named and (spec.value is None or not IDENT_RE.fullmatch(spec.value)):
            raise HeaderError(spec.line, f"{macro}() specifier {spec.key} needs a name: {spec.key} = Name")
        if spec.key in ("Category", "DisplayName") and spec.value is None:
            raise HeaderError(spec.line, f"{macro}() specifier {spec.key} needs a value: {spec.key} = \"...\"")
        if spec.value is not None and spec.key in flags:
            raise HeaderError(spec.line, f"{macro}() specifier {spec.key} takes no value")


# --- code generation

def cpp_string(text):
    out = ['"']
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def flags_text(flags, none):
    unique = []
    for flag in flags:
        if flag not in unique:
            unique.append(flag)
    return " | ".join(unique) if unique else none


def meta_pairs(specifiers, meta_keys):
    pairs = []
    for spec in specifiers:
        if spec.key == "meta":
            pairs.extend(spec.meta)
        elif spec.key in meta_keys:
            pairs.append((spec.key, spec.value if spec.value is not None else ""))
    return pairs


class Generator:
    def __init__(self, module, package, rel, parser):
        self.module = module
        self.package = package
        self.rel = rel
        self.parser = parser
        self.file_id = "FID_" + re.sub(r"[^A-Za-z0-9]", "_", f"{module}_{rel}")
        self.meta_count = 0

    def has_types(self):
        return bool(self.parser.enums or self.parser.records)

    # --- X.generated.h
    def header(self):
        if not self.has_types():
            return TRIVIAL_HEADER
        out = [f"// Written by the header tool from {self.rel}: do not edit.", ""]
        out += ["#undef CURRENT_FILE_ID", f"#define CURRENT_FILE_ID {self.file_id}", ""]
        for enum in self.parser.enums:
            key = "enum class" if enum.scoped else "enum"
            out += [f"{key} {enum.name} : {enum.underlying};",
                    "template <>",
                    f"UEnum* StaticEnum<{enum.name}>();",
                    "namespace BwReflection",
                    "{",
                    "template <>",
                    f"struct TEnumInfo<{enum.name}>",
                    "{",
                    "    static constexpr bool bReflected = true;",
                    "};",
                    "} // namespace BwReflection",
                    ""]
        for record in self.parser.records:
            body = [f"friend struct Z_BwReflect_{record.name};", "public:"]
            if record.kind == "struct":
                body.append("static UScriptStruct* StaticStruct();")
                body.append(f"using BwReflectedStruct = {record.name};")
                if record.super_name:
                    body.append(f"using Super = {record.super_name};")
            else:
                out += [f"class {record.name};", "template <>", f"UClass* StaticClass<{record.name}>();"]
                if record.super_name:
                    body.append(f"using Super = {record.super_name};")
                body += [f"using ThisClass = {record.name};", "static UClass* StaticClass();"]
                implementations = [f for f in record.functions if f.is_remote
                                   and f"{f.name}_Implementation" not in record.declared_functions]
                if implementations:
                    body.append("public:")
                for function in implementations:
                    params = ", ".join(f"{p.type_text} {p.name}" for p in function.params)
                    body.append(f"virtual void {function.name}_Implementation({params});")
                body.append("private:")
            out.append(f"#define {self.file_id}_{record.body_line}_GENERATED_BODY \\")
            out += [f"    {line} \\" for line in body[:-1]]
            out += [f"    {body[-1]}", ""]
        return "\n".join(out)

    # --- X.gen.cpp
    def source(self):
        if not self.has_types():
            return ""
        out = [f"// Written by the header tool from {self.rel}: do not edit.",
               f"#include \"{self.rel}\"",
               "#include \"UObject/GeneratedCodeHelpers.h\"",
               "",
               "// Offsets of members of classes that are not standard-layout are well defined for the single",
               "// inheritance reflected types use.",
               "#pragma GCC diagnostic push",
               "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"",
               ""]
        for enum in self.parser.enums:
            out += self.enum_source(enum)
        for record in self.parser.records:
            out += self.record_source(record)
        out += ["#pragma GCC diagnostic pop", ""]
        return "\n".join(out)

    def meta_array(self, out, indent, pairs):
        """Declares a metadata array when there are pairs; returns the expression that passes it."""
        if not pairs:
            return "{}"
        self.meta_count += 1
        name = f"Z_Meta{self.meta_count}"
        items = ", ".join(f"{{{cpp_string(k)}, {cpp_string(v)}}}" for k, v in pairs)
        out.append(f"{indent}static constexpr BwReflection::FMetaDataPairParams {name}[] = {{{items}}};")
        return f"BwReflection::MakeMetaData({name})"

    def enum_source(self, enum):
        out = ["template <>", f"UEnum* StaticEnum<{enum.name}>()", "{"]
        entry_meta = [self.meta_array(out, "    ", entry.meta) for entry in enum.entries]
        enum_meta = self.meta_array(out, "    ", meta_pairs(enum.specifiers, ENUM_META_SPECIFIERS))
        out.append("    static constexpr BwReflection::FEnumEntryParams Z_Entries[] = {")
        for entry, meta in zip(enum.entries, entry_meta):
            shown = f"{enum.name}::{entry.name}" if enum.scoped else entry.name
            out.append(f"        {{{cpp_string(shown)}, static_cast<int64>({enum.name}::{entry.name}), {meta}}},")
        out.append("    };")
        form = "UEnum::ECppForm::EnumClass" if enum.scoped else "UEnum::ECppForm::Regular"
        out += [f"    static UEnum* const Enum = BwReflection::ConstructEnum({{{cpp_string(enum.name)}, "
                f"{cpp_string(self.package)}, {cpp_string(enum.underlying)}, {form}, Z_Entries, "
                f"{len(enum.entries)}, {enum_meta}}});",
                "    return Enum;",
                "}",
                f"static const BwReflection::FTypeRegistrant Z_BwRegister_{enum.name}(&StaticEnum<{enum.name}>);",
                ""]
        return out

    def property_lines(self, out, indent, owner, field):
        flags = []
        rep_notify = "nullptr"
        for spec in field.specifiers:
            flags += PROPERTY_FLAGS.get(spec.key, [])
            if spec.key == "ReplicatedUsing":
                flags += ["CPF_Net", "CPF_RepNotify"]
                rep_notify = cpp_string(spec.value)
        meta = self.meta_array(out, indent, meta_pairs(field.specifiers, PROPERTY_META_SPECIFIERS))
        out.append(f"{indent}Builder.AddProperty<decltype({owner}::{field.name})>({{{cpp_string(field.name)}, "
                   f"static_cast<int32>(offsetof({owner}, {field.name})), {cpp_string(field.type_text)}, "
                   f"{flags_text(flags, 'CPF_None')}, {rep_notify}, {meta}}});")

    def record_source(self, record):
        name = record.name
        out = [f"struct Z_BwReflect_{name}", "{", f"    using ThisType = {name};"]
        for function in record.functions:
            out += self.function_support(function)
        out += ["    static void Link([[maybe_unused]] BwReflection::FTypeBuilder& Builder)", "    {"]
        for field in record.fields:
            self.property_lines(out, "        ", "ThisType", field)
        for function in record.functions:
            out += self.function_registration(function)
        out += ["    }", "};", ""]
        for function in record.functions:
            if function.is_remote:
                out += self.remote_call_thunk(record, function)
        if record.kind == "struct":
            super_fn = (f"&::StaticStruct<{record.super_name}>" if record.super_name else "nullptr")
            out += [f"UScriptStruct* {name}::StaticStruct()", "{"]
            meta = self.meta_array(out, "    ", meta_pairs(record.specifiers, STRUCT_META_SPECIFIERS))
            out += [f"    static UScriptStruct* const Struct = BwReflection::ConstructScriptStruct<{name}>("
                    f"{{{cpp_string(name[1:])}, {cpp_string(self.package)}, {super_fn}, "
                    f"&Z_BwReflect_{name}::Link, {meta}}});",
                    "    return Struct;",
                    "}",
                    f"static const BwReflection::FTypeRegistrant Z_BwRegister_{name}(&{name}::StaticStruct);",
                    ""]
        else:
            flags = []
            config = "nullptr"
            for spec in record.specifiers:
                if spec.key in CLASS_FLAGS:
                    flags.append(CLASS_FLAGS[spec.key])
                elif spec.key == "Config":
                    flags.append("CLASS_Config")
                    config = cpp_string(spec.value)
            # Qualified: inside StaticClass() the member of the same name would hide the template.
            super_fn = f"&::StaticClass<{record.super_name}>" if record.super_name else "nullptr"
            out += [f"UClass* {name}::StaticClass()", "{"]
            meta = self.meta_array(out, "    ", meta_pairs(record.specifiers, CLASS_META_SPECIFIERS))
            out += [f"    static UClass* const Class = BwReflection::ConstructClass<{name}>("
                    f"{{{cpp_string(name[1:])}, '{name[0]}', {cpp_string(self.package)}, {super_fn}, "
                    f"&Z_BwReflect_{name}::Link, {flags_text(flags, 'CLASS_None')}, {config}, {meta}}});",
                    "    return Class;",
                    "}",
                    "template <>",
                    f"UClass* StaticClass<{name}>()",
                    "{",
                    f"    return {name}::StaticClass();",
                    "}",
                    f"static const BwReflection::FTypeRegistrant Z_BwRegister_{name}(&{name}::StaticClass);",
                    ""]
        return out

    def function_support(self, function):
        fn = function.name
        pointer = f"decltype(&ThisType::{fn})"
        out = []
        has_return = function.return_text != "void"
        if function.params or has_return:
            out.append(f"    struct Parms_{fn}")
            out.append("    {")
            for index, param in enumerate(function.params):
                out.append(f"        BwReflection::TFunctionArg<{pointer}, {index}> {param.name};")
            if has_return:
                out.append(f"        BwReflection::TFunctionReturn<{pointer}> ReturnValue;")
            out.append("    };")
        args = ", ".join(f"Parms.{p.name}" for p in function.params)
        called = f"{fn}_Implementation" if function.is_remote else fn
        target = f"ThisType::{fn}" if function.is_static else f"static_cast<ThisType*>(Object)->{called}"
        call = f"{target}({args})"
        out.append(f"    static void Invoke_{fn}([[maybe_unused]] UObject* Object, [[maybe_unused]] void* Parameters)")
        out.append("    {")
        if function.params or has_return:
            out.append(f"        Parms_{fn}& Parms = *static_cast<Parms_{fn}*>(Parameters);")
        out.append(f"        {'Parms.ReturnValue = ' if has_return else ''}{call};")
        out.append("    }")
        return out

    def remote_call_thunk(self, record, function):
        """The remote call itself: its arguments go into the parameter block, and ProcessEvent sends them where
        the call runs (this machine, another, or both), reaching <Name>_Implementation."""
        name = record.name
        fn = function.name
        params = ", ".join(f"{p.type_text} {p.name}" for p in function.params)
        out = [f"void {name}::{fn}({params})",
               "{",
               f"    static UFunction* const Function = {name}::StaticClass()->FindFunctionByName(FName("
               f"{cpp_string(fn)}), false);"]
        if function.params:
            out.append(f"    Z_BwReflect_{name}::Parms_{fn} Parms;")
            out += [f"    Parms.{p.name} = {p.name};" for p in function.params]
            out.append("    ProcessEvent(Function, &Parms);")
        else:
            out.append("    ProcessEvent(Function, nullptr);")
        out += ["}", ""]
        return out

    def function_registration(self, function):
        fn = function.name
        pointer = f"decltype(&ThisType::{fn})"
        flags = ["FUNC_Native", {"public": "FUNC_Public", "protected": "FUNC_Protected",
                                 "private": "FUNC_Private"}[function.access]]
        for spec in function.specifiers:
            flags += FUNCTION_FLAGS.get(spec.key, [])
        if function.is_static:
            flags.append("FUNC_Static")
        if function.is_const:
            flags.append("FUNC_Const")
        out = ["        {"]
        meta = self.meta_array(out, "            ", meta_pairs(function.specifiers, FUNCTION_META_SPECIFIERS))
        has_parms = function.params or function.return_text != "void"
        parms = f"Parms_{fn}" if has_parms else "void"
        keep = "BwReflection::FFunctionBuilder Function = " if has_parms else ""
        out.append(f"            {keep}Builder.AddFunction<{parms}>("
                   f"{{{cpp_string(fn)}, {flags_text(flags, 'FUNC_None')}, &Invoke_{fn}, {meta}}});")
        for index, param in enumerate(function.params):
            out.append(f"            Function.AddParameter<decltype(Parms_{fn}::{param.name})>("
                       f"{{{cpp_string(param.name)}, static_cast<int32>(offsetof(Parms_{fn}, {param.name})), "
                       f"{cpp_string(param.type_text)}, BwReflection::TFunctionArgFlags<{pointer}, {index}>::Value, "
                       "nullptr, {}});")
        if function.return_text != "void":
            out.append(f"            Function.AddParameter<decltype(Parms_{fn}::ReturnValue)>("
                       f"{{\"ReturnValue\", static_cast<int32>(offsetof(Parms_{fn}, ReturnValue)), "
                       f"{cpp_string(function.return_text)}, CPF_Parm | CPF_OutParm | CPF_ReturnParm, nullptr, {{}}}});")
        out.append("        }")
        return out


def check_includes(rel, includes, parser):
    """A header with reflected types includes its generated header, last."""
    if not (parser.enums or parser.records):
        return
    base = os.path.splitext(os.path.basename(rel))[0]
    wanted = f"{base}.generated.h"
    first_line = min([e.line for e in parser.enums] + [r.line for r in parser.records])
    found = [(line, target) for line, target in includes if os.path.basename(target) == wanted]
    if not found:
        raise HeaderError(first_line, f"a header that declares reflected types includes \"{wanted}\" as its "
                                      "last include")
    if includes[-1][1] != found[-1][1] or found[-1][1] != wanted:
        raise HeaderError(found[-1][0], f"\"{wanted}\" must be the last include, written as "
                                        f"#include \"{wanted}\"")
    if found[-1][0] > first_line:
        raise HeaderError(found[-1][0], f"\"{wanted}\" is included after the first reflected type")


def process(module, package, rel, text):
    """Returns (generated header text, generated source text, has reflected types); raises HeaderError."""
    return process_header(module, package, rel, text)[:3]


def process_header(module, package, rel, text):
    """As process, with the header's replication summary (replication_summary) fourth."""
    tokens, includes = tokenize(text)
    parser = Parser(tokens).parse()
    check_includes(rel, includes, parser)
    generator = Generator(module, package, rel, parser)
    return generator.header(), generator.source(), generator.has_types(), replication_summary(parser)


# --- the replication lists

def lifetime_entries(tokens):
    """The DOREPLIFETIME(Class, Field, ...) entries among the tokens, as [class, field, line]."""
    entries = []
    for i in range(len(tokens) - 4):
        tok = tokens[i]
        if tok.kind == "id" and tok.text in LIFETIME_MACROS and tokens[i + 1].text == "(" \
                and tokens[i + 2].kind == "id" and tokens[i + 3].text == "," and tokens[i + 4].kind == "id":
            entries.append([tokens[i + 2].text, tokens[i + 4].text, tok.line])
    return entries


def replication_summary(parser):
    """What the replication check needs of a header's classes, in a form the cache can keep."""
    summary = {}
    for record in parser.records:
        if record.kind != "class":
            continue
        replicated = [[f.name, f.line] for f in record.fields if {s.key for s in f.specifiers} & REPLICATED_SPECIFIERS]
        plain = [f.name for f in record.fields if not {s.key for s in f.specifiers} & REPLICATED_SPECIFIERS]
        summary[record.name] = {
            "line": record.line,
            "replicated": replicated,
            "plain": plain,
            "declares": LIFETIME_FUNCTION in record.declared_functions,
            "inline": lifetime_entries(record.lifetime_body) if record.lifetime_body is not None else None,
        }
    return summary


def find_lifetime_definitions(text):
    """The out-of-line Class::GetLifetimeReplicatedProps definitions in a file: {class: [[class, field, line]]}."""
    tokens, _ = tokenize(text)
    found = {}
    i = 0
    while i < len(tokens) - 3:
        if tokens[i].kind == "id" and tokens[i + 1].text == "::" and tokens[i + 2].text == LIFETIME_FUNCTION \
                and tokens[i + 3].text == "(":
            owner = tokens[i].text
            j = i + 3
            depth = 0
            while j < len(tokens):
                if tokens[j].text == "(":
                    depth += 1
                elif tokens[j].text == ")":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            while j < len(tokens) and tokens[j].text not in ("{", ";") and tokens[j].kind != "eof":
                j += 1
            if j < len(tokens) and tokens[j].text == "{":
                start = j
                depth = 0
                while j < len(tokens):
                    if tokens[j].text == "{":
                        depth += 1
                    elif tokens[j].text == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    j += 1
                found.setdefault(owner, []).extend(lifetime_entries(tokens[start:j]))
            i = j
        i += 1
    return found


def check_replication_lists(classes, definitions):
    """classes: {class: (header path, summary)}; definitions: {class: (file path, entries)}. The errors."""
    errors = []
    for name, (path, info) in sorted(classes.items()):
        if not info["replicated"]:
            continue
        if info["inline"] is not None:
            entries = info["inline"]
            list_path = path
        elif name in definitions:
            list_path, entries = definitions[name]
        else:
            fields = ", ".join(f for f, _ in info["replicated"])
            if not info["declares"]:
                errors.append(f"{path}:{info['line']}: {name} marks fields Replicated ({fields}) but declares no "
                              f"{LIFETIME_FUNCTION} to list them")
            else:
                errors.append(f"{path}:{info['line']}: {name}::{LIFETIME_FUNCTION} is not defined in the module's "
                              f"sources, so its list of {fields} can't be checked")
            continue
        listed = {field for owner, field, _ in entries if owner == name}
        for field, line in info["replicated"]:
            if field not in listed:
                errors.append(f"{path}:{line}: {name}::{field} is marked Replicated but {name}::{LIFETIME_FUNCTION} "
                              f"({os.path.basename(list_path)}) doesn't list it, so it would never replicate")
    lists = [definitions[name] for name in sorted(definitions)]
    lists += [(path, info["inline"]) for _, (path, info) in sorted(classes.items()) if info["inline"] is not None]
    for list_path, entries in lists:
        for owner, field, line in entries:
            if owner in classes and field in classes[owner][1]["plain"]:
                errors.append(f"{list_path}:{line}: {LIFETIME_FUNCTION} lists {owner}::{field}, which is not marked "
                              "Replicated")
    return errors


def check_module_replication(args, headers, entries, old_sources, source_entries):
    """Reads the GetLifetimeReplicatedProps definitions in the module's files (the sources, and the headers for
    out-of-line definitions there) and checks them against the headers' replicated fields. Files are read
    again only when they changed; one that never names the function is passed over at once."""
    classes = {}
    for rel in headers:
        for name, info in entries.get(rel, {}).get("replication", {}).items():
            classes[name] = (os.path.join(args.root, rel), info)
    with open(args.sources, encoding="utf-8") as f:
        sources = [line.strip() for line in f if line.strip()]
    definitions = {}
    errors = []
    for rel in sources + headers:
        path = rel if os.path.isabs(rel) else os.path.join(args.root, rel)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            errors.append(f"{path}:1: can't read the source: {e.strerror}")
            continue
        if LIFETIME_FUNCTION.encode() not in data:
            continue
        digest = hashlib.sha1(data).hexdigest()
        old = old_sources.get(rel)
        if old and old.get("digest") == digest:
            found = old["definitions"]
        else:
            try:
                found = find_lifetime_definitions(data.decode("utf-8"))
            except (UnicodeDecodeError, HeaderError):
                # Not the tool's to read: the compiler will say what is wrong with it.
                found = {}
        source_entries[rel] = {"digest": digest, "definitions": found}
        for owner, listed in found.items():
            definitions.setdefault(owner, (path, []))[1].extend(listed)
    return errors + check_replication_lists(classes, definitions)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temp, path)


def tool_fingerprint():
    with open(os.path.abspath(__file__), "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--module", required=True, help="the library the headers belong to")
    ap.add_argument("--root", required=True, help="the module's folder; headers are listed relative to it")
    ap.add_argument("--out", required=True, help="the module's folder of generated files")
    ap.add_argument("--list", required=True, help="a file listing the module's headers, one a line")
    ap.add_argument("--package", help="the script package the types stand under (the module's own by default)")
    ap.add_argument("--sources", help="a file listing the module's sources, one a line, for the replication check")
    args = ap.parse_args(argv)
    package = "/Script/" + (args.package or SCRIPT_PACKAGES.get(args.module, args.module))
    with open(args.list, encoding="utf-8") as f:
        headers = [line.strip() for line in f if line.strip()]

    # Headers whose text (and the tool) are unchanged since the last run are not read again.
    cache_path = os.path.join(args.out, "HeaderToolCache.json")
    fingerprint = tool_fingerprint()
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
        if cache.get("tool") != fingerprint or cache.get("package") != package:
            cache = {}
    except (OSError, ValueError):
        cache = {}
    old_entries = cache.get("headers", {})

    def outputs(rel):
        base = os.path.splitext(os.path.basename(rel))[0]
        return os.path.join(args.out, rel + ".gen.cpp"), os.path.join(args.out, "Inc", base + ".generated.h")

    errors = []
    entries = {}
    results = {}
    for rel in headers:
        path = os.path.join(args.root, rel)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            errors.append(f"{path}:1: can't read the header: {e.strerror}")
            continue
        digest = hashlib.sha1(data).hexdigest()
        entry = old_entries.get(rel)
        if entry and entry.get("digest") == digest and all(os.path.exists(o) for o in outputs(rel)):
            entries[rel] = entry
            continue
        try:
            results[rel] = process_header(args.module, package, rel, data.decode("utf-8"))
        except UnicodeDecodeError:
            errors.append(f"{path}:1: the header is not UTF-8 text")
            continue
        except HeaderError as e:
            errors.append(f"{path}:{e.line}: {e.message}")
            continue
        entries[rel] = {"digest": digest, "reflected": results[rel][2], "replication": results[rel][3]}

    # Generated headers are named by the header's file name alone, so two reflected headers may not share one.
    reflected_by_base = {}
    for rel in headers:
        if entries.get(rel, {}).get("reflected"):
            reflected_by_base.setdefault(os.path.splitext(os.path.basename(rel))[0], []).append(rel)
    for base, rels in sorted(reflected_by_base.items()):
        for rel in rels[1:]:
            errors.append(f"{os.path.join(args.root, rel)}:1: {rels[0]} declares reflected types in a header "
                          f"of the same name, {base}.h: give one of them another name")
            entries.pop(rel, None)

    for rel, (header_text, source_text, reflected, _) in results.items():
        source_path, header_path = outputs(rel)
        base = os.path.splitext(os.path.basename(rel))[0]
        if reflected:
            write_if_changed(header_path, header_text)
        elif base not in reflected_by_base:
            write_if_changed(header_path, TRIVIAL_HEADER)
        write_if_changed(source_path, source_text)

    source_entries = {}
    if args.sources is not None:
        errors += check_module_replication(args, headers, entries, cache.get("sources", {}), source_entries)

    write_if_changed(cache_path, json.dumps({"tool": fingerprint, "package": package, "headers": entries,
                                             "sources": source_entries}, indent=1, sort_keys=True) + "\n")
    for message in errors:
        print(message, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
