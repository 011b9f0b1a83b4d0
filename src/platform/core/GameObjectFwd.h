/*
 * Declares GameObject by name alone, enough for pointers and references.
 */
#pragma once
namespace platform {
class GameObject;
}
