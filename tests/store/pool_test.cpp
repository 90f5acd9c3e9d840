#include "store/elems.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "test_support.h"

using Pools = KiromTest;

TEST_F(Pools, RecordsAreZeroFilledNumberedAndNeverMove) {
    Node* first = new_node();
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->next, nullptr);
    Node* last = nullptr;
    for (int i = 0; i < 100000; ++i) last = new_node();
    EXPECT_EQ(last->number, 100001);  // opens the second chunk
    EXPECT_EQ(&node_pool.at(0), first);
    EXPECT_EQ(&node_pool.at(100000), last);
    Element* e = new_element();
    EXPECT_EQ(e->number, 1);
    EXPECT_EQ(new_element()->number, 2);
}

TEST_F(Pools, LiveWalksSkipDeletedRecordsWhichKeepTheirPlace) {
    for (int i = 0; i < 5; ++i) new_node();
    node_pool.at(2).flags |= NODE_DELETED;
    std::vector<int> seen;
    for_each_live_node([&](Node& n) { seen.push_back(n.number); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(node_pool.at(2).number, 3);
}

TEST_F(Pools, SidePoolFullIsMessageFive) {
    // Room for the sides of a grid of 300 x 300 domains.
    static_assert(SidePool::capacity >= 4 * 300 * 300);
    Pool<ContourSide, 4, 3, Message::NoRoomForContourSides> small;
    for (int i = 0; i < 12; ++i) small.take();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { small.take(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     5 Message: There is not enough room for more contour sides.\n");
}

TEST_F(Pools, NodePoolFullIsMessageThree) {
    // The same pool code with small chunks, so the limit is reached quickly.
    Pool<Node, 4, 3, Message::NoRoomForNodes> small;
    for (int i = 0; i < 12; ++i) small.take();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { small.take(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     3 Message: There is not enough room for more nodes.\n");
    small.reset();
}

TEST_F(Pools, ElementListsGrowWithoutALimit) {
    Node* n = new_node();
    std::vector<Element*> made;
    for (int i = 0; i < 25; ++i) {
        made.push_back(new_element());
        attach_element(*n, made.back());
    }
    ASSERT_EQ(n->element_count, 25);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(n->elements[i], made[i]);
    detach_element_at(*n, 0);
    EXPECT_EQ(n->element_count, 24);
    EXPECT_EQ(n->elements[0], made[1]);
    EXPECT_EQ(element_position(*n, made[24]), 23);
    EXPECT_EQ(element_position(*n, made[0]), -1);
    // Shrunk below the inline room and grown again past its heap block:
    // the block's capacity is the allocator's, whatever the count was.
    while (n->element_count > 3) detach_element_at(*n, 0);
    std::vector<Element*> kept{made[22], made[23], made[24]};
    for (int i = 0; i < 60; ++i) {
        kept.push_back(new_element());
        attach_element(*n, kept.back());
    }
    ASSERT_EQ(n->element_count, 63);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(n->elements[i], kept[i]);
}

TEST_F(Pools, TruncateGivesBackRecordsZeroFilledAtAndBetweenChunkEnds) {
    // Chunks of 4 and room for 3: refilling to 12 after each truncation
    // shows that a truncated pool stays within its chunks.
    Pool<Node, 4, 3, Message::NoRoomForNodes> small;
    for (int keep : {9, 8, 5, 0, 12}) {
        SCOPED_TRACE(keep);
        while (small.count() < 12) small.take();
        for (int i = 0; i < 12; ++i) small.at(i).x = 1;
        Node* kept = keep > 0 ? &small.at(keep - 1) : nullptr;
        small.truncate(keep);
        EXPECT_EQ(small.count(), keep);
        if (kept) {
            EXPECT_EQ(&small.at(keep - 1), kept);
            EXPECT_EQ(kept->x, 1);
        }
        while (small.count() < 12) EXPECT_EQ(small.take()->x, 0) << small.count();
    }
    small.reset();
}

TEST_F(Pools, DroppedNodesFreeTheirElementListsAndAreNumberedAgain) {
    for (int i = 0; i < 3; ++i) new_node();
    Node* dropped = new_node();
    for (int i = 0; i < 10; ++i) attach_element(*dropped, new_element());  // on the heap
    drop_nodes_from(3);
    EXPECT_EQ(node_pool.count(), 3);
    EXPECT_EQ(new_node()->number, 4);
    EXPECT_EQ(node_pool.at(3).element_count, 0);
}

TEST_F(Pools, AdoptedRecordsFollowInOrderWithoutMoving) {
    // 6 records of their own (a full chunk and half of one), then 5 made
    // apart from index 6 on: 11 in pool order, then the limit of 12.
    Pool<Node, 4, 3, Message::NoRoomForNodes> own;
    Pool<Node, 4, 3, Message::NoRoomForNodes> apart(6);
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i) made.push_back(own.take());
    for (int i = 0; i < 5; ++i) made.push_back(apart.take());
    EXPECT_EQ(apart.count(), 11);
    EXPECT_EQ(&apart.at(7), made[7]);
    own.adopt(apart);
    EXPECT_EQ(apart.count(), 6);
    ASSERT_EQ(own.count(), 11);
    std::vector<Node*> visited;
    own.for_each([&](Node& n) { visited.push_back(&n); });
    EXPECT_EQ(visited, made);
    visited.clear();
    own.for_each_in(3, 9, [&](Node& n) { visited.push_back(&n); });
    EXPECT_EQ(visited, std::vector<Node*>(made.begin() + 3, made.begin() + 9));
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(&own.at(i), made[i]) << i;
        EXPECT_EQ(own.index_of(made[i]), i) << i;
    }
    // With a hint, from chunk to chunk and back; the half chunk's room was
    // never handed out, though the hint names that chunk.
    Pool<Node, 4, 3, Message::NoRoomForNodes>::IndexHint hint;
    for (int i : {4, 5, 0, 9, 5, 10, 6, 3}) EXPECT_EQ(own.index_of(made[i], hint), i) << i;
    EXPECT_EQ(own.index_of(made[5], hint), 5);
    EXPECT_EQ(own.index_of(made[5] + 1, hint), -1);
    // Cut back into the adopted records, then filled up to the limit.
    own.truncate(8);
    EXPECT_EQ(own.count(), 8);
    EXPECT_EQ(&own.at(7), made[7]);
    while (own.count() < 12) EXPECT_EQ(own.take()->x, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { own.take(); }), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error:     3"), std::string::npos);
    own.reset();
}
