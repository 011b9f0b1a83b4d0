package com.splashdash.game;

import android.content.Intent;
import android.graphics.Insets;
import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, loading the libraries this app ships. Older Android versions do
 * not resolve a library's dependencies inside the app, so each is loaded in order, the game last.
 *
 * The game draws edge to edge, under the system bars and into a display cutout, on every version
 * (from API 35 the system imposes it); the window's insets go to the game as the screen's safe
 * area, inside which it keeps its controls and HUD.
 */
public class SplashdashActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_mixer", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT >= 28) {
            WindowManager.LayoutParams attributes = getWindow().getAttributes();
            attributes.layoutInDisplayCutoutMode = Build.VERSION.SDK_INT >= 30
                ? WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_ALWAYS
                : WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            getWindow().setAttributes(attributes);
        }
        if (Build.VERSION.SDK_INT >= 30) {
            getWindow().setDecorFitsSystemWindows(false);
        }
        getWindow().getDecorView().setOnApplyWindowInsetsListener(new View.OnApplyWindowInsetsListener() {
            @Override
            public WindowInsets onApplyWindowInsets(View view, WindowInsets insets) {
                reportInsets(insets);
                return view.onApplyWindowInsets(insets);
            }
        });
    }

    /**
     * The game's quit, asked on its bare menu (the back key there): the app goes to the background
     * with the game as it is, as the home button would send it. Finishing the activity instead
     * would end the game's process on older systems. Called from the game's thread.
     */
    public void sendToBackground() {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                moveTaskToBack(true);
            }
        });
    }

    // The bars as they show (none while the game has the whole screen) and the cutout, in pixels.
    private static void reportInsets(WindowInsets insets) {
        int left, top, right, bottom;
        if (Build.VERSION.SDK_INT >= 30) {
            Insets bars = insets.getInsets(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            left = bars.left;
            top = bars.top;
            right = bars.right;
            bottom = bars.bottom;
        } else {
            left = insets.getSystemWindowInsetLeft();
            top = insets.getSystemWindowInsetTop();
            right = insets.getSystemWindowInsetRight();
            bottom = insets.getSystemWindowInsetBottom();
            if (Build.VERSION.SDK_INT >= 28) {
                DisplayCutout cutout = insets.getDisplayCutout();
                if (cutout != null) {
                    left = Math.max(left, cutout.getSafeInsetLeft());
                    top = Math.max(top, cutout.getSafeInsetTop());
                    right = Math.max(right, cutout.getSafeInsetRight());
                    bottom = Math.max(bottom, cutout.getSafeInsetBottom());
                }
            }
        }
        try {
            nativeSetInsets(left, top, right, bottom);
        } catch (UnsatisfiedLinkError e) {
            // The game's library did not load; SDL's activity shows its own message.
        }
    }

    private static native void nativeSetInsets(int left, int top, int right, int bottom);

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
