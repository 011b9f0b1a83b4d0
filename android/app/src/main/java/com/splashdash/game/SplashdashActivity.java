package com.splashdash.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, loading the libraries this app ships. Older Android versions do
 * not resolve a library's dependencies inside the app, so each is loaded in order, the game last.
 */
public class SplashdashActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_mixer", "main"};
    }
}
