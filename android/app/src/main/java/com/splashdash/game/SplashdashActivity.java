package com.splashdash.game;

import android.content.Intent;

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

    /**
     * Sends a race's link through the system's share sheet. Called by the game (from its own
     * thread, through JNI), so the intent is started on the UI thread.
     */
    public static void shareLink(final String text, final String link) {
        final SDLActivity activity = (SDLActivity) getContext();
        if (activity == null) return;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                Intent send = new Intent(Intent.ACTION_SEND);
                send.setType("text/plain");
                send.putExtra(Intent.EXTRA_TEXT, text + " " + link);
                activity.startActivity(Intent.createChooser(send, null));
            }
        });
    }
}
