# The scripted play of the play-through tests (sourced).
# play_loop START PLAYER...: prints the input that repeats from step START for
# the whole run: for each PLAYER (1 or 2, on their default keys) short walks
# left and right with two strikes after each, twelve to the right for eight
# to the left (a boss waits at the far end of its stretch), a step down or up between the
# sweeps so that every lane is met, one jump a round, and Space, which skips
# a dialogue page while the stage is frozen and does nothing otherwise.
play_loop() {
    start=$1
    shift
    awk -v start="$start" -v players="$*" 'BEGIN {
        n = split(players, who, " ")
        keys["1"] = "KP_4 KP_6 KP_8 KP_2 0x34 0x35"  # left right up down A B
        keys["2"] = "G J Y H Z X"
        for (i = 0; i < 4; ++i) plan = plan " L"; plan = plan " d"
        for (i = 0; i < 6; ++i) plan = plan " R"; plan = plan " u"
        for (i = 0; i < 6; ++i) plan = plan " R"; plan = plan " u"
        for (i = 0; i < 4; ++i) plan = plan " L"; plan = plan " d"
        m = split(plan, step, " ")
        at = start
        for (j = 1; j <= m; ++j) {
            walk = step[j] ~ /[LR]/
            for (i = 1; i <= n; ++i) {
                split(keys[who[i]], k, " ")
                key = k[index("LRud", step[j])]
                printf "@%d key %s down\n@%d key %s up\n", at, key, at + 4, key
                if (walk)
                    printf "@%d key %s tap\n@%d key %s tap\n", at + 5, k[6], at + 8, k[6]
            }
            at += walk ? 10 : 4
        }
        for (i = 1; i <= n; ++i) {
            split(keys[who[i]], k, " ")
            printf "@%d key %s tap\n", at - 10, k[5]
        }
        printf "@%d key SPACE tap\nloop @%d @%d\n", at - 3, start, at
    }'
}
