## [dag, score, stats] = hill_climb_dag (scores, maxParents, start)
## Greedy hill climbing over DAGs with edge additions, deletions and reversals, scored by a
## decomposable score table.
##
## Arguments:
##   scores      2^n x n table of family scores as bdeu_score_table returns (-Inf where a parent
##               set is not allowed)
##   maxParents  largest parent set a move may create
##   start       optional starting DAG (n x n adjacency matrix); the empty graph by default
## Result:
##   dag    the DAG where no move improves the score, dag(i, j) = 1 for an edge i -> j
##   score  its total score, the sum of its family scores
##   stats  struct: steps (moves taken), scored (graphs scored), reused (neighbours whose score
##          came from the table of graphs already seen), trace (score after each step)
##
## Each step takes the best-scoring neighbour. Additions are checked with loopIfAdded and
## reversals with loopIfFlipped, so every graph visited is acyclic. Every graph scored is kept
## under its graphFingerprint, with its graphToText as the exact key behind the hash, and a
## graph met again is not scored again.
##
## Example:
##   [dag, score] = hill_climb_dag (bdeu_score_table (data, arity, 3, 1), 3);
##
## See also: bdeu_score_table, loopIfAdded, loopIfFlipped, graphFingerprint, graphToText.
function [dag, score, stats] = hill_climb_dag (scores, maxParents, start)
  n = columns (scores);
  if (nargin < 3)
    dag = zeros (n);
  else
    dag = double (start != 0);
  endif
  bit = 2 .^ (0:n-1);
  parentMask = bit * dag;
  score = sum (scores(sub2ind (size (scores), parentMask + 1, 1:n)));
  seen = struct ("keys", [], "texts", {{}}, "scores", []);
  [~, key, text] = recall (seen, dag);
  seen = remember (seen, key, text, score);
  stats = struct ("steps", 0, "scored", 1, "reused", 0, "trace", score);

  while (true)
    bestScore = score;
    best = [];
    for from = 1:n
      for to = [1:from-1, from+1:n]
        if (dag(from, to))
          moves = {"delete", "reverse"};
        else
          moves = {"add"};
        endif
        for m = moves
          [ok, next, nextMask] = apply_move (m{1}, dag, parentMask, from, to, bit, maxParents);
          if (! ok)
            continue;
          endif
          [known, key, text] = recall (seen, next);
          if (isempty (known))
            changed = [from, to];
            nextScore = score + sum (scores(sub2ind (size (scores), nextMask(changed) + 1, changed))) ...
                              - sum (scores(sub2ind (size (scores), parentMask(changed) + 1, changed)));
            seen = remember (seen, key, text, nextScore);
            stats.scored += 1;
          else
            nextScore = known;
            stats.reused += 1;
          endif
          if (nextScore > bestScore)
            bestScore = nextScore;
            best = {next, nextMask};
          endif
        endfor
      endfor
    endfor
    if (isempty (best))
      break;
    endif
    [dag, parentMask] = best{:};
    score = bestScore;
    stats.steps += 1;
    stats.trace(end+1) = score;
  endwhile
endfunction

## The graph after one move, or ok = false when the move would close a cycle or give a node more
## than maxParents parents.
function [ok, dag, parentMask] = apply_move (move, dag, parentMask, from, to, bit, maxParents)
  ok = false;
  switch (move)
    case "add"
      if (sum (dag(:, to)) >= maxParents || loopIfAdded (dag, from, to))
        return;
      endif
      dag(from, to) = 1;
      parentMask(to) += bit(from);
    case "delete"
      dag(from, to) = 0;
      parentMask(to) -= bit(from);
    case "reverse"
      if (sum (dag(:, from)) >= maxParents || loopIfFlipped (dag, from, to))
        return;
      endif
      dag(from, to) = 0;
      dag(to, from) = 1;
      parentMask(to) -= bit(from);
      parentMask(from) += bit(to);
  endswitch
  ok = true;
endfunction

## The table of graphs already scored: their fingerprints, and their packed texts to tell apart
## graphs that share a fingerprint. recall gives the score of a graph met before, or [].
function [score, key, text] = recall (seen, dag)
  key = double (graphFingerprint (dag));
  text = graphToText (dag);
  same = find (seen.keys == key);
  score = seen.scores(same(strcmp (seen.texts(same), text)));
endfunction

function seen = remember (seen, key, text, score)
  seen.keys(end+1) = key;
  seen.texts{end+1} = text;
  seen.scores(end+1) = score;
endfunction
