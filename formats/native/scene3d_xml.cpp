/*
 * Turns a 3D scene, its camera and its list of objects, into child elements of an XML element and
 * back. Writing fills each element on the stack before inserting it, because TinyXML's
 * InsertEndChild stores a copy and later changes to the original would be lost. Reading finds
 * children by name, skips missing ones and appends the objects it meets to the list it is given.
 * The two halves agree only through element and attribute names, so a name changed on one side has
 * to change on the other. Neither half reports a failure to its caller.
 */
#include <cmath>

#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "support/xml_access.h"

namespace tavu {

namespace {

// Serves both the scene's own camera and camera objects. The block's defaultCamera is not written
// here; WriteObject adds it for objects.
void WriteCamera(const TCamera3DBlock& c, TiXmlElement* e) {
    SetXmlReal(e, "ax", c.ax);
    SetXmlReal(e, "ay", c.ay);
    SetXmlReal(e, "az", c.az);
    SetXmlReal(e, "distance", c.distance);
    SetXmlReal(e, "rx", c.rx);
    SetXmlReal(e, "ry", c.ry);
    SetXmlReal(e, "rz", c.rz);
    SetXmlReal(e, "angle", c.angle);
}

void WriteSizes(TiXmlElement* e, double x, double y, double z) {
    SetXmlReal(e, "x", x);
    SetXmlReal(e, "y", y);
    SetXmlReal(e, "z", z);
}

void WriteObject(const CObject3D& o, TiXmlElement* e) {
    switch (o.type) {
        case CObject3D::kCamera:
            e->SetAttribute("type", "camera");
            WriteCamera(o.camera, e);
            SetXmlBool(e, "defaultCamera", o.camera.defaultCamera);
            break;
        case CObject3D::kBox:
            e->SetAttribute("type", "box");
            WriteSizes(e, o.box.x, o.box.y, o.box.z);
            break;
        case CObject3D::kPlane:
            e->SetAttribute("type", "plane_xz");
            SetXmlReal(e, "x", o.plane.x);
            SetXmlReal(e, "z", o.plane.z);
            SetXmlBool(e, "stage", o.stage);
            break;
        case CObject3D::kRoof:
            e->SetAttribute("type", "roof");
            WriteSizes(e, o.roof.x, o.roof.y, o.roof.z);
            SetXmlReal(e, "m", o.roof.m);
            break;
        case CObject3D::kStairway:
            e->SetAttribute("type", "stairway");
            WriteSizes(e, o.stairway.x, o.stairway.y, o.stairway.z);
            SetXmlInt(e, "n", o.stairway.n);
            break;
        case CObject3D::kMesh:
            e->SetAttribute("type", "obj");
            WriteSizes(e, o.mesh.sizeX, o.mesh.sizeY, o.mesh.sizeZ);
            break;
        // An object of another type gets no type attribute but still the common ones below.
        // ReadObject then matches no branch and leaves the type as it finds it.
        default:
            break;
    }
    // WriteCamera has already used the names rx, ry and rz for a camera, so the object's own
    // rotation must not be written over them.
    if (o.type != CObject3D::kCamera) {
        SetXmlReal(e, "px", o.px);
        SetXmlReal(e, "py", o.py);
        SetXmlReal(e, "pz", o.pz);
        SetXmlReal(e, "rx", o.rx);
        SetXmlReal(e, "ry", o.ry);
        SetXmlReal(e, "rz", o.rz);
        SetXmlInt(e, "divlong", o.divlong);
        SetXmlInt(e, "divshort", o.divshort);
    }
    SetXmlAttributeUtf8(e, "name", o.name.c_str());
    SetXmlBool(e, "visible", o.visible);
    e->SetAttribute("color", ColorToHex6(o.color));
    SetXmlBool(e, "billboard", o.billboard);
    if (o.type == CObject3D::kMesh) {
        // Vertices go out as the list holds them, without the scale factors. Those are not stored
        // at all: SetMesh works them out again from the sizes and the vertices' bounds.
        TiXmlElement vertices("Vertices");
        for (const CVertex3D& v : o.vertices.vertices) {
            TiXmlElement ve("Vertex");
            WriteSizes(&ve, v.x, v.y, v.z);
            vertices.InsertEndChild(ve);
        }
        e->InsertEndChild(vertices);
        TiXmlElement mesh("Mesh");
        for (const CFace3D& f : o.faces.faces) {
            TiXmlElement fe("Face");
            SetXmlInt(&fe, "num", f.num);
            SetXmlInt(&fe, "idx0", f.idx0);
            SetXmlInt(&fe, "idx1", f.idx1);
            SetXmlInt(&fe, "idx2", f.idx2);
            // A triangle has no fourth corner, and the reader ignores idx3 unless num is 4.
            if (f.num == 4) SetXmlInt(&fe, "idx3", f.idx3);
            mesh.InsertEndChild(fe);
        }
        e->InsertEndChild(mesh);
    }
}

// The mesh scaled to the wanted sizes: its extent, and size / extent per axis (1 for an axis of no
// extent). Faces whose corners lie outside the vertex list are dropped.
void SetMesh(CObject3D* o, const TiXmlElement* e, double x, double y, double z) {
    o->type = CObject3D::kMesh;
    o->vertices.Clear();
    o->faces.Clear();
    if (const TiXmlElement* list = e->FirstChildElement("Vertices")) {
        for (const TiXmlElement* v = list->FirstChildElement("Vertex"); v; v = v->NextSiblingElement("Vertex")) {
            CVertex3D vertex;
            vertex.x = XmlReal(v, "x", 0);
            vertex.y = XmlReal(v, "y", 0);
            vertex.z = XmlReal(v, "z", 0);
            // The direction is the unit vector from the origin to the vertex: (3, 0, 4) has length
            // 5 and gives (0.6, 0, 0.8). A vertex at the origin would divide by zero, so it keeps
            // the direction it was constructed with.
            const double length = std::sqrt(vertex.x * vertex.x + vertex.y * vertex.y + vertex.z * vertex.z);
            if (length > 0) vertex.direction.Set(vertex.x / length, vertex.y / length, vertex.z / length);
            o->vertices.AddCopy(vertex);
        }
    }
    // Taken once all vertices are in, since faces are checked against it. Without a Vertices
    // element it is 0 and every face is dropped.
    const int32_t count = o->vertices.Count();
    if (const TiXmlElement* list = e->FirstChildElement("Mesh")) {
        for (const TiXmlElement* f = list->FirstChildElement("Face"); f; f = f->NextSiblingElement("Face")) {
            CFace3D face;
            face.num = XmlInt(f, "num", 0);
            if (face.num != 3 && face.num != 4) continue;
            face.idx0 = XmlInt(f, "idx0", 0);
            face.idx1 = XmlInt(f, "idx1", 0);
            face.idx2 = XmlInt(f, "idx2", 0);
            // For a triangle idx3 becomes 0, which passes the check below whenever idx0 does, so
            // one test serves both kinds of face.
            face.idx3 = face.num == 4 ? XmlInt(f, "idx3", 0) : 0;
            auto inside = [count](int32_t i) { return i >= 0 && i < count; };
            if (!inside(face.idx0) || !inside(face.idx1) || !inside(face.idx2) || !inside(face.idx3)) continue;
            o->faces.AddCopy(face);
        }
    }
    TMesh3DBlock& m = o->mesh;
    o->vertices.GetBounds(&m.minX, &m.maxX, &m.minY, &m.maxY, &m.minZ, &m.maxZ);
    o->vertices.UpdateAxes();
    m.sizeX = x;
    m.sizeY = y;
    m.sizeZ = z;
    // With x = 8 and vertices from -1 to 3 the extent is 4 and the scale 2. The test for an extent
    // above zero keeps a flat mesh from dividing by zero.
    m.scaleX = m.maxX > m.minX ? x / (m.maxX - m.minX) : 1.0;
    m.scaleY = m.maxY > m.minY ? y / (m.maxY - m.minY) : 1.0;
    m.scaleZ = m.maxZ > m.minZ ? z / (m.maxZ - m.minZ) : 1.0;
}

void ReadCamera(const TiXmlElement* e, CCamera3D* camera) {
    camera->ax = XmlReal(e, "ax", 0);
    camera->ay = XmlReal(e, "ay", 0);
    camera->az = XmlReal(e, "az", 0);
    camera->distance = XmlReal(e, "distance", 0);
    camera->rx = XmlReal(e, "rx", 0);
    camera->ry = XmlReal(e, "ry", 0);
    // The presence of rz decides for angle too: without rz both keep the values the camera had,
    // and an angle standing alone is not read.
    if (XmlHas(e, "rz")) {
        camera->rz = XmlReal(e, "rz", 0);
        camera->angle = XmlReal(e, "angle", 0);
    }
    // Comes last so that it runs on the values just read.
    camera->UpdateEye();
}

void ReadObject(const TiXmlElement* e, CObject3D* o) {
    // Without a color attribute the object gets 0xff000000, whereas a missing visible or billboard
    // leaves the object's present value.
    const uint32_t color = XmlHas(e, "color") ? ColorFromHex(GetXmlAttribute(e, "color")) : 0xff000000u;
    o->name = GetXmlAttributeSjis(e, "name");
    if (XmlHas(e, "visible")) o->visible = XmlBool(e, "visible");
    if (XmlHas(e, "billboard")) o->billboard = XmlBool(e, "billboard");
    const std::string type = GetXmlAttribute(e, "type");
    const double x = XmlReal(e, "x", 0), y = XmlReal(e, "y", 0), z = XmlReal(e, "z", 0);
    // The object holds a plain block while ReadCamera fills a CCamera3D, so a local one is read
    // and copied over member by member. The early return leaves the object's own position,
    // rotation, divisions and color untouched.
    if (type == "camera") {
        CCamera3D camera;
        ReadCamera(e, &camera);
        o->type = CObject3D::kCamera;
        o->camera = {camera.ax, camera.ay, camera.az, camera.distance, camera.rx, camera.ry, camera.rz,
                     camera.angle, false};
        o->camera.defaultCamera = XmlBool(e, "defaultCamera");
        return;
    }
    if (type == "box") {
        o->type = CObject3D::kBox;
        o->box = {x, y, z};
    } else if (type == "roof") {
        o->type = CObject3D::kRoof;
        o->roof = {x, y, z, XmlReal(e, "m", 0)};
    } else if (type == "stairway") {
        o->type = CObject3D::kStairway;
        o->stairway = {x, y, z, XmlInt(e, "n", 0)};
    } else if (type == "plane_xz") {
        o->type = CObject3D::kPlane;
        // Only x and z come from the file; the block's last two members are set to 1.
        o->plane = {x, z, 1, 1};
        if (XmlHas(e, "stage")) o->stage = XmlBool(e, "stage");
    } else if (type == "obj") {
        SetMesh(o, e, x, y, z);
    }
    // Reached by every type but the camera, an unknown one included. Missing numbers become 0.
    o->px = XmlReal(e, "px", 0);
    o->py = XmlReal(e, "py", 0);
    o->pz = XmlReal(e, "pz", 0);
    o->rx = XmlReal(e, "rx", 0);
    o->ry = XmlReal(e, "ry", 0);
    o->rz = XmlReal(e, "rz", 0);
    o->divlong = XmlInt(e, "divlong", 0);
    o->divshort = XmlInt(e, "divshort", 0);
    o->color = color;
}

}  // namespace

// The counts are the list's own counters, not a tally of the objects written below; meshes have no
// counter here.
void WriteScene3DXml(const CScene3D& scene, const CObjects3DList& objects, TiXmlElement* element) {
    TiXmlElement count("ObjectCount");
    SetXmlInt(&count, "camera", objects.cameraCount);
    SetXmlInt(&count, "box", objects.boxCount);
    SetXmlInt(&count, "plane", objects.planeCount);
    SetXmlInt(&count, "roof", objects.roofCount);
    SetXmlInt(&count, "stairway", objects.stairwayCount);
    element->InsertEndChild(count);
    TiXmlElement camera("Camera");
    const CCamera3D& c = scene.camera;
    WriteCamera({c.ax, c.ay, c.az, c.distance, c.rx, c.ry, c.rz, c.angle, false}, &camera);
    element->InsertEndChild(camera);
    TiXmlElement list("Objects");
    for (int32_t i = 0; i < objects.Count(); ++i) {
        // An empty slot is skipped, so later objects move up one place in the file.
        const CObject3D* o = objects.objects.Get(i);
        if (!o) continue;
        TiXmlElement e("Object");
        WriteObject(*o, &e);
        list.InsertEndChild(e);
    }
    element->InsertEndChild(list);
}

// Nothing is cleared first, so objects already in the list stay ahead of those read. The counters
// are taken from the file as they stand and are not compared with the objects that follow.
void ReadScene3DXml(const TiXmlElement* element, CScene3D* scene, CObjects3DList* objects) {
    if (const TiXmlElement* count = element->FirstChildElement("ObjectCount")) {
        objects->cameraCount = XmlInt(count, "camera", 0);
        objects->boxCount = XmlInt(count, "box", 0);
        objects->planeCount = XmlInt(count, "plane", 0);
        objects->roofCount = XmlInt(count, "roof", 0);
        objects->stairwayCount = XmlInt(count, "stairway", 0);
    }
    if (const TiXmlElement* camera = element->FirstChildElement("Camera")) ReadCamera(camera, &scene->camera);
    if (const TiXmlElement* list = element->FirstChildElement("Objects")) {
        for (const TiXmlElement* e = list->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object")) {
            int32_t index = 0;
            CObject3D* o = objects->AddObject(&index);
            // When no object can be added, reading stops and those already read stay in the list.
            if (!o) break;
            ReadObject(e, o);
        }
    }
    // A camera is never the current object of a scene shown in a document.
    const CObject3D* current = objects->objects.GetCurrent();
    if (current && current->type == CObject3D::kCamera) objects->objects.SetCurrent(0);
}

}  // namespace tavu
