/*
 * Turns the bytes of a .glb into a Model in the engine's axes, or into nothing and an error text.
 * read_model loads the file and passes it to read_model_bytes, which tests size, signature and
 * list lengths before tinygltf parses anything. Reader then checks and copies the parsed tree,
 * part by part, so the result keeps no tie to the loader's data. The mirroring into engine axes
 * comes last, when all parts are in place.
 */
#include "engine/assets/model.hpp"

#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace g = tinygltf;

// The reader may open nothing but the file it was handed: outside buffers and images are refused
// (the loader is told every file is there, so that it asks for it and hears why not).
bool any_file_exists(const std::string&, void*) { return true; }
// Leaves the path unexpanded, so that refuse_read names it as the loader asked for it.
std::string same_path(const std::string& path, void*) { return path; }
bool refuse_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err = "the model refers to an outside file \"" + path + "\"; only what the .glb holds is read";
  return false;
}
bool refuse_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "writing is not done here";
  return false;
}

// Counts the entries of the JSON's top-level lists ("nodes", "accessors" ...) as the text streams
// by, building nothing, and stops at the first list over its limit.
struct ListCounter {
  using json = nlohmann::json;
  // How many objects and lists are open: 1 inside the root, 2 among the entries of a top-level
  // list.
  int depth = 0;
  std::string top_key, over;  // the top-level key being read; the list that went over its limit
  std::size_t entries = 0;
  bool in_list = false, root_is_object = false;

  // Called for each value, and by open before the depth rises, so an entry that is itself an
  // object counts once and its contents do not. In {"nodes":[{},{}]} both {} arrive at depth 2,
  // making two entries. Returning false stops the parse.
  bool value() {
    if (depth != 2 || !in_list) return true;
    const std::size_t limit = top_key == "nodes" ? kModelMaxNodes : kModelMaxListEntries;
    if (++entries <= limit) return true;
    over = top_key;
    return false;
  }
  bool open(bool list) {
    if (!value()) return false;
    if (depth == 0) root_is_object = !list;
    // Each container directly under the root starts a new count. If that container is an object,
    // or the root is itself a list, in_list stays false and nothing is counted.
    if (depth == 1) in_list = list && root_is_object, entries = 0;
    ++depth;
    return true;
  }
  bool close() {
    // Back at depth 1 the top-level list has ended; closing something deeper leaves the count
    // running.
    if (--depth == 1) in_list = false;
    return true;
  }
  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return value(); }
  bool string(json::string_t&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool start_object(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(true); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    // Deeper keys are passed over, or a node's "name" would replace "nodes" as the list being
    // counted.
    if (depth == 1) top_key = k;
    return true;
  }
  // A broken text is the glTF loader's to report, with its own words.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// The list of the .glb's JSON chunk that holds more entries than a model may, or "" for none
// (also when the chunk cannot be found or read: the loader says why).
std::string overlong_list(const std::vector<unsigned char>& bytes) {
  // The file header takes 12 bytes and the first chunk's length and type 8 more, so the JSON text
  // starts at byte 20.
  if (bytes.size() < 20) return "";
  std::uint32_t length = 0, type = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  std::memcpy(&type, bytes.data() + 16, 4);
  // Subtracting from the size cannot wrap, because at least 20 bytes are known to be there.
  if (type != 0x4E4F534A || length > bytes.size() - 20) return "";
  ListCounter counter;
  // The parse's own result is ignored: it is false for a broken text as well as for a long list,
  // and only `over` tells the two apart.
  nlohmann::json::sax_parse(bytes.begin() + 20, bytes.begin() + 20 + length, &counter,
                            nlohmann::json::input_format_t::json, false);
  return counter.over;
}

// Converts one parsed model. It borrows both the model and the error text, so both must outlive
// it.
struct Reader {
  const g::Model& m;
  std::string& error;

  // Keeps the first reason, which is the most exact, when a caller further up fails as well. It
  // returns false so that a check can report and leave in one statement. The error text must be
  // empty at the start, or an old message would hide the new one.
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  // The bytes of accessor `index` as `count` elements of `components` values each, checked to lie
  // inside their buffer. Reads floats, normalised or plain integers, per the accessor's type.
  bool read(int index, int components, std::vector<float>& out, std::size_t& count, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size())
      return fail(std::string(what) + ": no accessor " + std::to_string(index));
    const g::Accessor& a = m.accessors[index];
    if (a.sparse.isSparse) return fail(std::string(what) + ": sparse accessors are not read");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
      return fail(std::string(what) + ": accessor " + std::to_string(index) + " has no buffer view");
    const g::BufferView& v = m.bufferViews[a.bufferView];
    if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size())
      return fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
    const std::vector<unsigned char>& data = m.buffers[v.buffer].data;
    // Callers step through `out` by this number of components, so an accessor of another shape
    // would be cut up wrongly.
    if (g::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
      return fail(std::string(what) + ": accessor " + std::to_string(index) + " has the wrong number of components");
    const int size = g::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size <= 0)
      return fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unknown component type");
    // The stride is the distance between element starts: the view's own value if it gives one,
    // otherwise the packed element size.
    const int stride = a.ByteStride(v);
    if (stride <= 0) return fail(std::string(what) + ": accessor " + std::to_string(index) + " has a bad stride");
    // Tested before the count is used to size the output or to work out the last byte.
    if (a.count > kModelMaxVertices) return fail(std::string(what) + ": more than the model limit of elements");
    count = a.count;
    const std::size_t element = static_cast<std::size_t>(components) * size;
    const std::size_t start = v.byteOffset + a.byteOffset;
    if (count > 0) {
      // The last element needs its own bytes but not a full stride: three elements of 12 bytes at
      // stride 16 end 2 * 16 + 12 = 44 bytes after the start, not 48.
      const std::size_t last = start + (count - 1) * static_cast<std::size_t>(stride) + element;
      // Both offsets are also tested alone, since very large ones could make the sums wrap round
      // to a small number that seems to fit. With a count of zero nothing is read, so no range is
      // tested.
      if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset ||
          last > v.byteOffset + v.byteLength || a.byteOffset > v.byteLength)
        return fail(std::string(what) + ": accessor " + std::to_string(index) + " reaches outside its buffer");
    }
    out.resize(count * components);
    for (std::size_t i = 0; i < count; ++i)
      for (int c = 0; c < components; ++c) {
        // Values are copied out with memcpy because this address need not be aligned for their
        // type.
        const unsigned char* p = data.data() + start + i * stride + static_cast<std::size_t>(c) * size;
        float value = 0;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
          // Normalised integers map their full range to 0..1, so 255 becomes 1; plain ones keep
          // their value.
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = a.normalized ? *p / 255.0f : *p; break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t u;
            std::memcpy(&u, p, 2);
            value = a.normalized ? u / 65535.0f : u;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            value = static_cast<float>(u);
            break;
          }
          // Signed integers and doubles end here: tinygltf knows their sizes, so they pass the
          // size test above.
          default:
            return fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unread component type");
        }
        // Later range and order tests rely on this, since a comparison with NaN is false and would
        // let it through.
        if (!std::isfinite(value))
          return fail(std::string(what) + ": accessor " + std::to_string(index) + " holds a number that is not finite");
        out[i * components + c] = value;
      }
    return true;
  }

  // Indices are whole numbers: read exactly, never through a float.
  bool read_indices(int index, std::size_t vertices, std::vector<std::uint32_t>& out, const char* what) {
    std::vector<float> values;
    std::size_t count = 0;
    const g::Accessor* a =
        index >= 0 && static_cast<std::size_t>(index) < m.accessors.size() ? &m.accessors[index] : nullptr;
    // read would accept floats, so they are refused first. A bad accessor number leaves `a` null
    // and is reported by read.
    if (a && a->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
      return fail(std::string(what) + ": indices must be integers");
    if (!read(index, 1, values, count, what)) return false;
    if (count % 3 != 0) return fail(std::string(what) + ": the indices are not whole triangles");
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      // An unsigned int above 2^24 loses its exactness in a float; no model here has that many.
      const double v = values[i];
      // After this, each index can be used on the vertex arrays without another test.
      if (v < 0 || v >= static_cast<double>(vertices))
        return fail(std::string(what) + ": an index is past the vertices");
      out[i] = static_cast<std::uint32_t>(v);
    }
    return true;
  }

  // Positions are read first because their count is the measure for every other attribute. `v` is
  // reused as scratch space, each read resizing it. On failure `out` may be partly filled, and
  // convert then drops the whole model. Mode -1 means that the file gave none, which glTF defines
  // as triangles.
  bool primitive(const g::Primitive& p, ModelPrimitive& out, const std::string& where) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return fail(where + ": only triangle lists are read");
    const auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    const int position = attribute("POSITION");
    if (position < 0) return fail(where + ": a primitive has no positions");
    std::vector<float> v;
    std::size_t n = 0;
    if (!read(position, 3, v, n, (where + " positions").c_str())) return false;
    out.positions.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.positions[i] = Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
    // True when the counts agree; otherwise it reports and gives false, so it can close a chain of
    // conditions.
    auto same_count = [&](std::size_t k, const char* what) {
      return k == n || fail(where + ": " + what + " do not match the positions");
    };
    if (const int normal = attribute("NORMAL"); normal >= 0) {
      std::size_t k = 0;
      if (!read(normal, 3, v, k, (where + " normals").c_str()) || !same_count(k, "the normals")) return false;
      out.normals.resize(k);
      for (std::size_t i = 0; i < k; ++i) out.normals[i] = Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
    }
    if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
      std::size_t k = 0;
      if (!read(uv, 2, v, k, (where + " texture coordinates").c_str()) || !same_count(k, "the texture coordinates"))
        return false;
      out.uvs.resize(k);
      for (std::size_t i = 0; i < k; ++i) out.uvs[i] = Vec2(v[i * 2], v[i * 2 + 1]);
    }
    if (const int colour = attribute("COLOR_0"); colour >= 0) {
      const int components = g::GetNumComponentsInType(static_cast<std::uint32_t>(m.accessors.at(colour).type));
      // Both shapes are allowed, so the number of components comes from the accessor; RGB colours
      // get an alpha of 1.
      if (components != 3 && components != 4) return fail(where + ": vertex colours must be RGB or RGBA");
      std::size_t k = 0;
      if (!read(colour, components, v, k, (where + " colours").c_str()) || !same_count(k, "the colours")) return false;
      out.colours.resize(k);
      for (std::size_t i = 0; i < k; ++i)
        out.colours[i] = Colour(v[i * components], v[i * components + 1], v[i * components + 2],
                                components == 4 ? v[i * components + 3] : 1.0f);
    }
    if (p.indices >= 0) {
      if (!read_indices(p.indices, n, out.indices, (where + " indices").c_str())) return false;
    } else {
      // Without indices, each three positions in a row are a triangle. Writing out 0, 1, 2 ...
      // gives every primitive an index list, which to_engine_axes needs to turn the winding.
      if (n % 3 != 0) return fail(where + ": the positions are not whole triangles");
      out.indices.resize(n);
      for (std::size_t i = 0; i < n; ++i) out.indices[i] = static_cast<std::uint32_t>(i);
    }
    // A negative number passes through as it is and means that no material was named.
    if (p.material >= static_cast<int>(m.materials.size()))
      return fail(where + ": no material " + std::to_string(p.material));
    out.material = p.material;
    return true;
  }

  // Copies each channel's keys after checking the node and sampler it refers to. `nodes` is the
  // model's node count, so convert calls this once the nodes are known.
  bool clip(const g::Animation& a, ModelClip& out, std::size_t nodes) {
    out.name = a.name;
    for (const g::AnimationChannel& c : a.channels) {
      ModelChannel ch;
      const std::string where = "clip \"" + a.name + "\"";
      if (c.target_path == "weights") continue;  // morph weights are not played here
      if (c.target_path == "translation")
        ch.property = ModelChannel::Property::Translation;
      else if (c.target_path == "rotation")
        ch.property = ModelChannel::Property::Rotation;
      else if (c.target_path == "scale")
        ch.property = ModelChannel::Property::Scale;
      else
        return fail(where + ": unknown target \"" + c.target_path + "\"");
      if (c.target_node < 0 || static_cast<std::size_t>(c.target_node) >= nodes)
        return fail(where + ": no node " + std::to_string(c.target_node));
      if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= a.samplers.size())
        return fail(where + ": no sampler");
      const g::AnimationSampler& s = a.samplers[c.sampler];
      // Cubic keys are refused because glTF stores three values for each of them, which would
      // break the pairing of one time with one value.
      if (s.interpolation == "STEP")
        ch.step = true;
      else if (s.interpolation != "LINEAR")
        return fail(where + ": only linear and stepped keys are read");
      ch.node = c.target_node;
      std::vector<float> t, v;
      std::size_t nt = 0, nv = 0;
      const int components = ch.property == ModelChannel::Property::Rotation ? 4 : 3;
      if (!read(s.input, 1, t, nt, where.c_str()) || !read(s.output, components, v, nv, where.c_str())) return false;
      // Refusing zero keys here is what lets t.back() below be used without a test.
      if (nt != nv || nt == 0) return fail(where + ": the keys' times and values do not match");
      // Equal neighbouring times are allowed; only a step backwards is refused.
      for (std::size_t i = 1; i < nt; ++i)
        if (t[i] < t[i - 1]) return fail(where + ": the key times go back");
      ch.times = t;
      ch.values.resize(nv);
      // All properties share a four-part value: translation and scale leave the last part 0, while
      // rotation keeps glTF's order x, y, z, w.
      for (std::size_t i = 0; i < nv; ++i)
        ch.values[i] = glm::vec4(v[i * components], v[i * components + 1], v[i * components + 2],
                                 components == 4 ? v[i * components + 3] : 0.0f);
      // The clip lasts as long as its longest channel: last keys at 1.0 and 2.5 seconds give 2.5.
      out.length = std::max(out.length, t.back());
      out.channels.push_back(std::move(ch));
    }
    return true;
  }

  // The order of the parts matters. Materials check their textures against the images already
  // copied, roots can be judged only when all parents are set, and clips need the node count. Any
  // fault gives up the whole model; no partial one is returned.
  std::optional<Model> convert() {
    Model out;
    // The comma runs fail for its message, drops its false and returns the empty optional; the
    // same form is used throughout this method.
    if (m.nodes.size() > kModelMaxNodes)
      return fail("more than " + std::to_string(kModelMaxNodes) + " nodes, the model limit"), std::nullopt;
    for (const g::Image& img : m.images) {
      // The exact size test keeps the row copies below inside both buffers.
      if (img.image.empty() || img.component != 4 || img.bits != 8 || img.width <= 0 || img.height <= 0 ||
          img.image.size() != static_cast<std::size_t>(img.width) * img.height * 4)
        return fail("image \"" + img.name + "\" is not 8-bit RGBA"), std::nullopt;
      Image i;
      i.width = img.width, i.height = img.height;
      // glTF rows run from the top; images here keep the bottom row first.
      i.rgba.resize(img.image.size());
      const std::size_t row = static_cast<std::size_t>(img.width) * 4;
      // In an image 4 rows high, row 0 is taken from source row 3.
      for (int y = 0; y < img.height; ++y)
        std::memcpy(&i.rgba[static_cast<std::size_t>(y) * row],
                    &img.image[static_cast<std::size_t>(img.height - 1 - y) * row], row);
      out.images.push_back(std::move(i));
    }
    for (const g::Material& mat : m.materials) {
      ModelMaterial o;
      o.name = mat.name;
      const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
      // A factor of any other length leaves the material's default colour.
      if (f.size() == 4) o.base_colour = Colour(f[0], f[1], f[2], f[3]);
      if (const int t = mat.pbrMetallicRoughness.baseColorTexture.index; t >= 0) {
        if (static_cast<std::size_t>(t) >= m.textures.size() || m.textures[t].source < 0 ||
            static_cast<std::size_t>(m.textures[t].source) >= out.images.size())
          return fail("material \"" + mat.name + "\" names a missing texture"), std::nullopt;
        // A glTF material names a texture, which in turn names an image. The image's number is
        // kept, so it indexes Model's images directly.
        o.base_texture = m.textures[t].source;
      }
      if (mat.emissiveFactor.size() == 3)
        o.emissive = Vec3(mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]);
      o.double_sided = mat.doubleSided;
      out.materials.push_back(o);
    }
    std::size_t vertices = 0;
    for (const g::Mesh& mesh : m.meshes) {
      ModelMesh o;
      o.name = mesh.name;
      for (const g::Primitive& p : mesh.primitives) {
        ModelPrimitive prim;
        if (!primitive(p, prim, "mesh \"" + mesh.name + "\"")) return std::nullopt;
        // read limits a single accessor; this sum limits the whole model, and is tested after each
        // primitive so that a large file stops early.
        vertices += prim.positions.size();
        if (vertices > kModelMaxVertices) return fail("more vertices than the model limit"), std::nullopt;
        o.primitives.push_back(std::move(prim));
      }
      out.meshes.push_back(std::move(o));
    }
    // All nodes are made before the loop, because a node writes its number into children that may
    // come later in the list, and because `o` must not be moved by a growing vector.
    out.nodes.resize(m.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
      const g::Node& n = m.nodes[i];
      ModelNode& o = out.nodes[i];
      o.name = n.name;
      // A negative mesh number passes through: the node has no mesh.
      if (n.mesh >= static_cast<int>(m.meshes.size()))
        return fail("node \"" + n.name + "\" names a missing mesh"), std::nullopt;
      o.mesh = n.mesh;
      if (!n.matrix.empty())
        return fail("node \"" + n.name + "\": a matrix transform is not read; give translation, rotation, scale"),
               std::nullopt;
      if (n.translation.size() == 3) o.translation = Vec3(n.translation[0], n.translation[1], n.translation[2]);
      // glTF gives x, y, z, w, while this constructor takes w first.
      if (n.rotation.size() == 4)
        o.rotation = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
      if (n.scale.size() == 3) o.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
      for (int c : n.children) {
        if (c < 0 || static_cast<std::size_t>(c) >= m.nodes.size() || c == static_cast<int>(i))
          return fail("node \"" + n.name + "\" names a missing child"), std::nullopt;
        // A parent already set means that another node claimed this child, or that the same child
        // is listed twice. Either way, each node keeps at most one parent, on which check_depth
        // relies.
        if (out.nodes[c].parent >= 0) return fail("node " + std::to_string(c) + " has two parents"), std::nullopt;
        out.nodes[c].parent = static_cast<int>(i);
        o.children.push_back(c);
      }
    }
    // This must cover all nodes and not just those below the roots: in a closed loop every node
    // has a parent, so no root would lead to it.
    if (!check_depth(out.nodes)) return std::nullopt;
    // When the file names no default scene, the first one is used.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (!m.scenes.empty()) {
      if (static_cast<std::size_t>(scene) >= m.scenes.size())
        return fail("no scene " + std::to_string(scene)), std::nullopt;
      // Only nodes without a parent may be roots, or a subtree would be reached twice. Nodes
      // outside the chosen scene stay in the node list, so the numbers used by children and clips
      // still fit.
      for (int r : m.scenes[scene].nodes) {
        if (r < 0 || static_cast<std::size_t>(r) >= out.nodes.size() || out.nodes[r].parent >= 0)
          return fail("the scene names a node that is missing or not a root"), std::nullopt;
        out.roots.push_back(r);
      }
    } else {
      // With no scenes at all, every node without a parent becomes a root.
      for (std::size_t i = 0; i < out.nodes.size(); ++i)
        if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
    }
    for (const g::Animation& a : m.animations) {
      ModelClip c;
      if (!clip(a, c, out.nodes.size())) return std::nullopt;
      out.clips.push_back(std::move(c));
    }
    // Mirroring changes the data in place, so it must run exactly once; a second run would undo
    // the first.
    to_engine_axes(out);
    return out;
  }

  // A child that leads back to its ancestor would make the tree endless; one too deep makes every
  // object built from it slow. Each node has one parent at most, so walking up from each node and
  // stopping at the first whose depth is known finds both in one pass over the nodes.
  bool check_depth(const std::vector<ModelNode>& nodes) {
    std::vector<std::size_t> depth(nodes.size(), 0);   // 0: not known yet
    std::vector<std::size_t> walked(nodes.size(), 0);  // the walk that last passed the node, plus one
    std::vector<int> path;
    // If node 0 is a child of 1 and 1 a child of 2, the first walk collects 0, 1, 2 and then gives
    // them depths 3, 2, 1. The walk for node 1 stops at once with its known depth of 2.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      path.clear();
      int p = static_cast<int>(i);
      for (; p >= 0 && depth[p] == 0; p = nodes[p].parent) {
        // Meeting a node already marked by this same walk means that the parents lead back to it.
        // Marks of earlier walks hold other numbers, so they need no clearing.
        if (walked[p] == i + 1) return fail("the node tree has a loop");
        walked[p] = i + 1;
        path.push_back(p);
      }
      std::size_t d = p >= 0 ? depth[p] : 0;
      // The path was gathered from the node upwards, so it is gone through backwards to count from
      // the top down. d ends as the depth of node i itself.
      for (auto it = path.rbegin(); it != path.rend(); ++it) depth[*it] = ++d;
      if (d > kModelMaxDepth)
        return fail("the node tree is more than " + std::to_string(kModelMaxDepth) + " nodes deep, the model limit");
    }
    return true;
  }

  // glTF is right-handed with +x to the model's left; the engine is left-handed with +x right.
  // Both have +y up and +z forward, so mirroring x turns one into the other: positions, normals and
  // translations change the sign of x, rotations keep their angle about the mirrored axis but turn
  // the other way about the others, and each triangle is wound the other way so that its front
  // face stays outside.
  static void to_engine_axes(Model& model) {
    // For example, a quarter turn about y becomes a quarter turn the other way, while one about x
    // is unchanged.
    auto mirror_rotation = [](Quat q) { return Quat(q.w, q.x, -q.y, -q.z); };
    for (ModelMesh& mesh : model.meshes)
      for (ModelPrimitive& p : mesh.primitives) {
        for (Vec3& v : p.positions) v.x = -v.x;
        for (Vec3& n : p.normals) n.x = -n.x;
        // The triangle 0, 1, 2 becomes 0, 2, 1. Mirrored positions without this swap would show
        // their back faces.
        for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) std::swap(p.indices[i + 1], p.indices[i + 2]);
      }
    for (ModelNode& n : model.nodes) {
      n.translation.x = -n.translation.x;
      n.rotation = mirror_rotation(n.rotation);
    }
    for (ModelClip& c : model.clips)
      for (ModelChannel& ch : c.channels)
        for (glm::vec4& v : ch.values) {
          // Scale keys need no change, just as the nodes' scale above: stretching along an axis is
          // the same in the mirror.
          if (ch.property == ModelChannel::Property::Translation) v.x = -v.x;
          // Stored x y z w.
          if (ch.property == ModelChannel::Property::Rotation) v.y = -v.y, v.z = -v.z;
        }
  }
};

}  // namespace

// The cheap tests come first, and each failure leaves its reason in `error`. It is cleared at the
// start because Reader's fail writes only into an empty text.
std::optional<Model> read_model_bytes(const std::vector<unsigned char>& bytes, std::string& error) {
  error.clear();
  if (bytes.size() > kModelMaxBytes) {
    error = "larger than the model limit of " + std::to_string(kModelMaxBytes >> 20) + " MB";
    return std::nullopt;
  }
  // Twelve bytes are the file header; the length test also covers the four compared here.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    error = "not a binary glTF file (.glb)";
    return std::nullopt;
  }
  // Done before the loader runs, because the loader builds an object for each entry: a node
  // written as {} takes about three bytes of text but far more memory.
  if (const std::string list = overlong_list(bytes); !list.empty()) {
    // The list's name is the file's text: shown printable and cut short.
    error = "more than " + std::to_string(list == "nodes" ? kModelMaxNodes : kModelMaxListEntries) + " " +
            printable(list.substr(0, 40)) + ", the model limit";
    return std::nullopt;
  }
  g::TinyGLTF loader;
  // These must be set before loading; otherwise tinygltf would use its own file access.
  loader.SetFsCallbacks(g::FsCallbacks{any_file_exists, same_path, refuse_read, refuse_write, nullptr});
  g::Model m;
  std::string err, warn;
  bool loaded = false;
  // The loader throws on some damaged files (an index into an empty list); that is a damaged file
  // like any other, not a reason to end the game.
  try {
    loaded = loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()));
  } catch (const std::exception& e) {
    error = std::string("not a readable glTF file: ") + e.what();
    return std::nullopt;
  }
  if (!loaded) {
    // The loader's text may end in line breaks; they are cut off so that the reason fits into a
    // message.
    error = err.empty() ? "not a readable glTF file" : err;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return std::nullopt;
  }
  // `m` is local, which is enough: the Reader is done with it when convert returns, and the Model
  // holds copies.
  Reader r{m, error};
  return r.convert();
}

std::optional<Model> read_model(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::error_code ec;
  // The size is asked for before reading, so that an oversized file is not pulled into memory. If
  // it cannot be told, reading goes on and read_model_bytes tests the bytes that arrived.
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > kModelMaxBytes) {
    error = "larger than the model limit of " + std::to_string(kModelMaxBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return read_model_bytes(bytes, error);
}

}  // namespace engine
