#pragma once
// The engine's types, declared for headers that name them only by pointer or reference (as
// <iosfwd> does for the streams).

namespace platform {

class Assets;
class AsyncOperation;
class AudioSource;
class BoxCollider2D;
class Button;
class Camera;
class Canvas;
class Collider2D;
class DailyCalendar;
class Engine;
class EventSystem;
class FolderLock;
class GameObject;
class Image;
class KeyValueStore;
class Message;
class ParticleAttractor;
class ParticleSystem;
class ParticleTrail;
class RectTransform;
class Renderer;
class Rigidbody2D;
class Scene;
class SceneManager;
class Slider;
class SpriteAtlas;
class SqliteStore;
class SpriteRenderer;
class Text;
class TileBase;
class Tilemap;
class TilemapCollider2D;
class TilemapRenderer;
class TileOre;
class Transform;
struct Sprite;

}  // namespace platform
