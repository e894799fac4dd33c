# The scene kit: one way for every content generator to write scene and template files.
#
#   from scenekit import Obj, Instance, Ref, write_scene, write_template
#   yard = Obj("Yard", pos=(0, 0, 5))
#   crate = yard.add(Obj("Crate", pos=(1, 0, 0)).comp("BoxCollider", size=[1, 1, 1]))
#   yard.comp("Spawner", target=Ref(crate))              # written as "./Crate"
#   yard.add(Instance("Cover", name="Cover 1", pos=(3, 0, 0),
#                     fields={"CoverScript": {"f_CoverMaxHealth": 80}},
#                     overrides=[{"path": "Cover Canvas", "active": False}]))
#   write_scene("content/scenes/Yard.json", [yard], generator="tools/levels/yard.py")
#
# References are written relative to the object holding the field ("./Child", "../Sibling"),
# so a piece reads the same wherever it is placed; Ref(template="Soldier") names a template
# ("@Soldier"). Numbers are rounded to four decimals and "-0" is written as 0, so a generator
# run twice writes the same bytes. The format itself is content/README.md's.
import json
import os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))


def num(v):
    """A number as the files keep it: integers stay integers, floats are rounded to 4 places."""
    if isinstance(v, bool) or isinstance(v, int):
        return v
    r = round(float(v), 4)
    if r == 0:
        return 0
    if r == int(r) and abs(r) < 1e15:
        return int(r)
    return r


class Ref:
    """A reference to an object of the same file (written relative to the holder), to a
    template ("@Name", optionally "@Name/Child"), or an explicit path kept as it is."""

    def __init__(self, target=None, template=None, path=None, sub=None):
        self.target, self.template, self.path, self.sub = target, template, path, sub

    def resolve(self, holder):
        if self.template is not None:
            return "@" + self.template + ("/" + self.sub if self.sub else "")
        if self.path is not None:
            return self.path
        if self.target is None:
            return None
        p = relative_path(holder, self.target)
        return p + ("/" + self.sub if self.sub else "")


def relative_path(holder, target):
    """The path from `holder` to `target` ("." for itself, "./A/B" below it, "../X" beside)."""
    up = holder.chain()
    down = target.chain()
    common = 0
    while common < len(up) and common < len(down) and up[common] is down[common]:
        common += 1
    if common == 0:
        raise ValueError(f"'{target.name}' and '{holder.name}' are not in one tree")
    ups = len(up) - common
    rest = [o.name for o in down[common:]]
    if ups == 0:
        return "./" + "/".join(rest) if rest else "."
    return "/".join([".."] * ups + rest)


class Node:
    """What objects and instances share: a name, a place in the tree and the settings."""

    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, layer=None, active=True, comment=None):
        self.name = name
        if "/" in name:
            raise ValueError(f"object name '{name}' holds a '/'")
        self.pos, self.rot, self.scale = pos, rot, scale
        self.tag, self.layer, self.active, self.comment = tag, layer, active, comment
        self.parent = None
        self.children = []

    def add(self, child):
        """Adds a child and returns it, so a piece can be built where it is placed."""
        if any(c.name == child.name for c in self.children):
            raise ValueError(f"'{self.name}' already has a child '{child.name}': paths to it would be ambiguous")
        child.parent = self
        self.children.append(child)
        return child

    def chain(self):
        out = []
        n = self
        while n is not None:
            out.append(n)
            n = n.parent
        return list(reversed(out))

    def path(self):
        return "/" + "/".join(o.name for o in self.chain())

    def _head(self):
        d = {}
        if self.comment:
            d["comment"] = self.comment
        d["name"] = self.name
        if self.tag:
            d["tag"] = self.tag
        if self.layer is not None:
            d["layer"] = self.layer
        if not self.active:
            d["active"] = False
        t = {}
        if self.pos is not None:
            t["position"] = [num(v) for v in self.pos]
        if self.rot is not None:
            t["rotation"] = [num(v) for v in self.rot]
        if self.scale is not None:
            t["scale"] = [num(v) for v in self.scale]
        if t:
            d["transform"] = t
        return d


def _value(v, holder):
    if isinstance(v, Ref):
        return v.resolve(holder)
    if isinstance(v, Node):
        return relative_path(holder, v)
    if isinstance(v, dict):
        return {k: _value(x, holder) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [_value(x, holder) for x in v]
    if isinstance(v, float):
        return num(v)
    return v


class Obj(Node):
    """A plain object with components."""

    def __init__(self, name, **kw):
        super().__init__(name, **kw)
        self.components = []

    def comp(self, type_name, enabled=True, **fields):
        """Adds a component; returns the object so calls chain."""
        self.components.append((type_name, enabled, fields))
        return self

    def to_json(self):
        d = self._head()
        if self.components:
            cs = []
            for type_name, enabled, fields in self.components:
                c = {"type": type_name}
                if not enabled:
                    c["enabled"] = False
                if fields:
                    c["fields"] = _value(fields, self)
                cs.append(c)
            d["components"] = cs
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


class Instance(Node):
    """A copy of a template placed in the file, with what differs from the template.

    fields:    {"ComponentType": {field: value}} changes fields of the copy's components
               (a key "Type#1" picks the second component of that type);
    add:       [("Type", {fields})] adds components;
    overrides: [{"path": "Child/Grandchild", "active": False, "transform": {...},
                 "components": [...]}] changes objects below the instance.
    References in fields are relative to the instance itself."""

    def __init__(self, template, name=None, fields=None, add=None, overrides=None, **kw):
        super().__init__(name or template, **kw)
        self.template = template
        self.fields = fields or {}
        self.added = add or []
        self.overrides = overrides or []

    def to_json(self):
        d = {"template": self.template}
        d.update(self._head())
        if self.name == self.template:
            del d["name"]
        if self.fields:
            cs = []
            for key, fields in self.fields.items():
                type_name, _, index = key.partition("#")
                c = {"type": type_name}
                if index:
                    c["index"] = int(index)
                c["fields"] = _value(fields, self)
                cs.append(c)
            d["components"] = cs
        if self.added:
            d["addComponents"] = [{"type": t, "fields": _value(f, self)} if f else {"type": t} for t, f in self.added]
        if self.overrides:
            d["overrides"] = [_value(o, self) for o in self.overrides]
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


# ---- writing ---------------------------------------------------------------------------------

def _dump(v, indent, depth):
    """Objects one key per line, components and short lists on one line: small diffs, small files."""
    pad = " " * (indent * (depth + 1))
    end = " " * (indent * depth)
    if isinstance(v, dict):
        if not v:
            return "{}"
        if depth > 0 and _is_flat(v):
            return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + _dump(x, indent, depth + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(not isinstance(x, (dict, list)) for x in v) or (depth > 0 and all(_is_flat(x) for x in v if isinstance(x, dict)) and _is_component_list(v)):
            if all(not isinstance(x, (dict, list)) for x in v):
                return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
            return "[\n" + ",\n".join(pad + json.dumps(x, ensure_ascii=False, separators=(", ", ": ")) for x in v) + "\n" + end + "]"
        return "[\n" + ",\n".join(pad + _dump(x, indent, depth + 1) for x in v) + "\n" + end + "]"
    return json.dumps(v, ensure_ascii=False)


def _is_component_list(v):
    return all(isinstance(x, dict) and "type" in x for x in v)


def _is_flat(d):
    """A dict that reads well on one line: components and small records, no nested objects."""
    if not isinstance(d, dict):
        return False
    if "children" in d or "name" in d or "template" in d:
        return False
    return len(json.dumps(d)) < 400


def dumps(doc):
    return _dump(doc, 1, 0) + "\n"


def _header(generator, comment):
    d = {"format": 1}
    note = f"Generated by {generator}; edit the generator, not this file." if generator else None
    if comment and note:
        d["comment"] = note + " " + comment
    elif comment or note:
        d["comment"] = comment or note
    return d


def write_file(path, doc):
    """Writes `doc` only when its bytes change, so an unchanged file keeps its time stamp."""
    text = dumps(doc)
    path = os.path.join(CONTENT, path) if not os.path.isabs(path) else path
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return path
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def write_scene(path, objects, generator=None, comment=None):
    """A scene file: top-level objects in order. `path` is relative to content/."""
    doc = _header(generator, comment)
    doc["objects"] = [o.to_json() for o in objects]
    return write_file(path, doc)


def write_template(path, root, generator=None, comment=None):
    """A template file holding one object tree."""
    if root.parent is not None:
        raise ValueError(f"template root '{root.name}' has a parent")
    doc = _header(generator, comment)
    doc["object"] = root.to_json()
    return write_file(path, doc)


def load_missions():
    """The mission table (content/data/missions.json): the one catalogue every generator reads."""
    with open(os.path.join(CONTENT, "data", "missions.json"), encoding="utf-8") as f:
        table = json.load(f)
    return table


def write_data(path, doc):
    """A designer table under content/ (pretty-printed the kit's way)."""
    return write_file(path, doc)
